import { action as a, brut, gratuit, groupe, groupeBonus, texte } from './fabrique';
import type { GroupeActions } from './types';

export const ZANDOR: readonly GroupeActions[] = [
  groupe('zandor', 'monter', 'green', [
    a('monte5', 'ajout?quantity=5', brut('+5'), 'zandor.d.monte', [6064], { n: 5 }),
    a('monte50', 'ajout?quantity=50', brut('+50'), 'zandor.d.monte', [5853], { n: 50 }),
    a('monte150', 'ajout?quantity=150', brut('+150'), 'zandor.d.monte', [14115], { n: 150 }),
    a('monte500', 'ajout?quantity=500', brut('+500'), 'zandor.d.monte', [6104], { n: 500 }),
    a('monte1000', 'ajout?quantity=1000', brut('+1000'), 'zandor.d.monte', [6007], { n: 1000 }),
  ]),
  groupe('zandor', 'descendre', 'red', [
    a('descend5', 'retrait?quantity=5', brut('−5'), 'zandor.d.descend', [5655], { n: 5 }),
    a('descend50', 'retrait?quantity=50', brut('−50'), 'zandor.d.descend', [8913], { n: 50 }),
    a('descend150', 'retrait?quantity=150', brut('−150'), 'zandor.d.descend', [5658], { n: 150 }),
    a('descend500', 'retrait?quantity=500', brut('−500'), 'zandor.d.descend', [12988], { n: 500 }),
    a('descend1000', 'retrait?quantity=1000', brut('−1000'), 'zandor.d.descend', [8260], { n: 1000 }),
  ]),
  groupe('zandor', 'libre', 'cyan', [
    a('montelibre', 'ajout?quantity=37', brut('+N'), 'zandor.a.montelibre.d', []),
    a('descendlibre', 'retrait?quantity=37', brut('−N'), 'zandor.a.descendlibre.d', []),
  ]),
  groupe('zandor', 'gagner', 'blue', [
    a('win1', 'winadd?quantity=1', brut('+1'), 'zandor.d.ajoute', [7168]),
    a('win5', 'winadd?quantity=5', brut('+5'), 'zandor.d.ajoute', []),
    a('win10', 'winadd?quantity=10', brut('+10'), 'zandor.d.ajoute', []),
  ]),
  groupe('zandor', 'perdre', 'rose', [
    a('winmoins1', 'winremove?quantity=1', brut('−1'), 'zandor.d.retire', [7985]),
    a('winmoins5', 'winremove?quantity=5', brut('−5'), 'zandor.d.retire', []),
    a('winmoins10', 'winremove?quantity=10', brut('−10'), 'zandor.d.retire', []),
  ]),
  groupe('zandor', 'zero', 'violet', [a('winreset', 'winreset', brut('0'), 'zandor.a.winreset.d', [])]),
  groupe('zandor', 'roue', 'cyan', [a('roue', 'roue', texte('zandor.a.roue'), 'zandor.a.roue.d', [6968, 5924, 8343])]),
  groupeBonus('bonus', 'violet', [
    a('like', 'ajout?quantity=5', brut('+5'), 'zandor.d.monte', [], gratuit('like', 5)),
    a('follow', 'ajout?quantity=20', brut('+20'), 'zandor.d.monte', [], gratuit('follow', 20)),
  ]),
];
