import { action as a, brut, groupe, texte } from './fabrique';
import type { GroupeActions } from './types';

export const MOLTZEPHA: readonly GroupeActions[] = [
  groupe('moltzepha', 'fruits', 'cyan', [
    a('hasard', 'fruit?amount=1', brut('?'), 'moltzepha.a.hasard.d', [5655]),
    a('pomme', 'fruit?id=0&amount=1', texte('moltzepha.a.pomme'), 'moltzepha.d.id', [6064], { n: 0 }),
    a('banane', 'fruit?id=1&amount=1', texte('moltzepha.a.banane'), 'moltzepha.d.id', [973040], { n: 1 }),
    a('cerise', 'fruit?id=2&amount=1', texte('moltzepha.a.cerise'), 'moltzepha.d.id', [10604], { n: 2 }),
    a('fraise', 'fruit?id=3&amount=1', texte('moltzepha.a.fraise'), 'moltzepha.d.id', [5757], { n: 3 }),
    a('orange', 'fruit?id=4&amount=1', texte('moltzepha.a.orange'), 'moltzepha.d.id', [9947], { n: 4 }),
    a('poire', 'fruit?id=5&amount=1', texte('moltzepha.a.poire'), 'moltzepha.d.id', [5853], { n: 5 }),
    a('raisin', 'fruit?id=6&amount=1', texte('moltzepha.a.raisin'), 'moltzepha.d.id', [14115], { n: 6 }),
    a('pasteque', 'fruit?id=7&amount=1', texte('moltzepha.a.pasteque'), 'moltzepha.d.id', [6427], { n: 7 }),
    a('ananas', 'fruit?id=8&amount=1', texte('moltzepha.a.ananas'), 'moltzepha.d.id', [7569], { n: 8 }),
    a('citron', 'fruit?id=9&amount=1', texte('moltzepha.a.citron'), 'moltzepha.d.id', [7264], { n: 9 }),
  ]),
  groupe('moltzepha', 'gros', 'gold', [
    a('tronc', 'tronc?amount=1', texte('moltzepha.a.tronc'), 'moltzepha.a.tronc.d', [5879]),
    a('caddie', 'caddy?amount=1', texte('moltzepha.a.caddie'), 'moltzepha.a.caddie.d', [17490]),
  ]),
  groupe('moltzepha', 'rafales', 'rose', [
    a('fruits3', 'fruit?amount=3', brut('×3'), 'moltzepha.d.fruits', [5487]),
    a('fruits5', 'fruit?amount=5', brut('×5'), 'moltzepha.d.fruits', [8913]),
    a('fruits10', 'fruit?amount=10', brut('×10'), 'moltzepha.d.fruits', [5658]),
    a('fruits50', 'fruit?amount=50', brut('×50'), 'moltzepha.a.averse.d', [6104]),
    a('troncs3', 'tronc?amount=3', brut('×3'), 'moltzepha.a.troncs.d', [8259]),
    a('caddies5', 'caddy?amount=5', brut('×5'), 'moltzepha.a.caddies.d', [6007]),
  ]),
  groupe('moltzepha', 'gagnes', 'blue', [
    a('win1', 'winadd?amount=1', brut('+1'), 'moltzepha.d.wins', [7168]),
    a('win5', 'winadd?amount=5', brut('+5'), 'moltzepha.d.wins', [11046]),
    a('win10', 'winadd?amount=10', brut('+10'), 'moltzepha.d.wins', [5767]),
    a('win50', 'winadd?amount=50', brut('+50'), 'moltzepha.d.wins', [6203]),
  ]),
  groupe('moltzepha', 'retires', 'red', [
    a('winmoins1', 'winremove?amount=1', brut('−1'), 'moltzepha.d.wins', [7985]),
    a('winmoins5', 'winremove?amount=5', brut('−5'), 'moltzepha.d.wins', [6842]),
    a('winmoins10', 'winremove?amount=10', brut('−10'), 'moltzepha.d.wins', [6646]),
    a('winmoins50', 'winremove?amount=50', brut('−50'), 'moltzepha.d.wins', [8417]),
  ]),
  groupe('moltzepha', 'zero', 'violet', [
    a('winreset', 'winreset', brut('0'), 'moltzepha.a.winreset.d', [6089]),
  ]),
  groupe('moltzepha', 'roue', 'cyan', [
    a('roue', 'roue', texte('moltzepha.a.roue'), 'moltzepha.a.roue.d', [6968, 5924, 8343]),
  ]),
];
