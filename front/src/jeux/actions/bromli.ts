import { action as a, brut, groupe, texte } from './fabrique';
import type { GroupeActions } from './types';

export const BROMLI: readonly GroupeActions[] = [
  groupe('bromli', 'gagnes', 'gold', [
    a('win1', 'winadd?quantity=1', brut('+1'), 'bromli.d.wins', [7168]),
    a('win5', 'winadd?quantity=5', brut('+5'), 'bromli.d.wins', [11046]),
    a('win20', 'winadd?quantity=20', brut('+20'), 'bromli.d.wins', [5767]),
    a('win50', 'winadd?quantity=50', brut('+50'), 'bromli.d.wins', [6203]),
    a('winreset', 'winreset', texte('bromli.a.winreset'), 'bromli.a.winreset.d', [6089]),
  ]),
  groupe('bromli', 'retires', 'red', [
    a('winmoins1', 'winremove?quantity=1', brut('−1'), 'bromli.d.wins', [7985]),
    a('winmoins5', 'winremove?quantity=5', brut('−5'), 'bromli.d.wins', [6842]),
    a('winmoins20', 'winremove?quantity=20', brut('−20'), 'bromli.d.wins', [6646]),
    a('winmoins50', 'winremove?quantity=50', brut('−50'), 'bromli.d.wins', [8417]),
  ]),
  groupe('bromli', 'vertes', 'green', [
    a('vert1', 'dallevert?quantity=1', brut('+1'), 'bromli.d.dalles', [6064]),
    a('vert10', 'dallevert?quantity=10', brut('+10'), 'bromli.d.dalles', [1035742]),
    a('vert50', 'dallevert?quantity=50', brut('+50'), 'bromli.d.dalles', [17490]),
    a('vert70', 'dallevert?quantity=70', brut('+70'), 'bromli.d.dalles', [9575]),
    a('remplir', 'remplir', texte('bromli.a.tout'), 'bromli.a.tout.d', [5586]),
  ]),
  groupe('bromli', 'rouges', 'red', [
    a('rouge1', 'dallerouge?quantity=1', brut('+1'), 'bromli.d.dalles', [5655]),
    a('rouge10', 'dallerouge?quantity=10', brut('+10'), 'bromli.d.dalles', [5487]),
    a('rouge50', 'dallerouge?quantity=50', brut('+50'), 'bromli.d.dalles', [5879]),
    a('rouge70', 'dallerouge?quantity=70', brut('+70'), 'bromli.d.dalles', [8259]),
    a('reset', 'reset', texte('bromli.a.tout'), 'bromli.a.tout.d', [5509]),
  ]),
  groupe('bromli', 'sabotage', 'rose', [
    a('glace', 'glace?time=20', texte('bromli.a.glace'), 'bromli.d.secondes', [10604], { n: 20 }),
    a('inverse', 'inverse?time=15', texte('bromli.a.inverse'), 'bromli.d.secondes', [5757], { n: 15 }),
    a('nuit', 'nuit?time=20', texte('bromli.a.nuit'), 'bromli.d.secondes', [9947], { n: 20 }),
    a('seisme', 'seisme?quantity=10', texte('bromli.a.seisme'), 'bromli.a.seisme.d', [14115]),
    a('pluie', 'pluie?quantity=15', texte('bromli.a.pluie'), 'bromli.a.pluie.d', [5658]),
    a('rival', 'rival?quantity=1', texte('bromli.a.rival'), 'bromli.a.rival.d', [6427]),
  ]),
  groupe('bromli', 'bonus', 'green', [
    a('turbo', 'turbo?time=15', texte('bromli.a.turbo'), 'bromli.d.secondes', [973040], { n: 15 }),
    a('mini', 'mini?time=20', texte('bromli.a.mini'), 'bromli.d.secondes', [8913], { n: 20 }),
    a('geant', 'geant?time=20', texte('bromli.a.geant'), 'bromli.d.secondes', [5853], { n: 20 }),
  ]),
  groupe('bromli', 'fruits', 'cyan', [
    a('fruit1', 'fruit?quantity=1', brut('+1'), 'bromli.d.fruits', [9087]),
    a('fruit10', 'fruit?quantity=10', brut('+10'), 'bromli.d.fruits', [19445]),
    a('fruit50', 'fruit?quantity=50', brut('+50'), 'bromli.d.fruits', [16736]),
    a('fruit150', 'fruit?quantity=150', brut('+150'), 'bromli.d.fruits', [6097]),
    a('aimant', 'aimant', texte('bromli.a.aimant'), 'bromli.a.aimant.d', [6104]),
  ]),
  groupe('bromli', 'prison', 'violet', [
    a('prison30', 'prison?time=30', texte('bromli.a.prison'), 'bromli.d.prison', [7569], { n: 30 }),
    a('prison60', 'prison?time=60', texte('bromli.a.prison'), 'bromli.d.prison', [6267], { n: 60 }),
    a('prison120', 'prison?time=120', texte('bromli.a.prison'), 'bromli.d.prison', [8260], { n: 120 }),
    a('noprison60', 'noprison?time=60', texte('bromli.a.noprison'), 'bromli.d.prison', [8600], { n: 60 }),
    a('sortie', 'noprison?time=999', texte('bromli.a.sortie'), 'bromli.a.sortie.d', [6007]),
  ]),
  groupe('bromli', 'roue', 'gold', [
    a('roue', 'roue', texte('bromli.a.roue'), 'bromli.a.roue.d', [6968, 5924, 8343]),
  ]),
];
