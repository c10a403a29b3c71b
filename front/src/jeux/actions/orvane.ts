import { action as a, chat, commande, gratuit, groupe, texte } from './fabrique';
import type { GroupeActions } from './types';

export const ORVANE: readonly GroupeActions[] = [
  groupe('orvane', 'chat', 'blue', [
    a('join', 'join?camp=auto', commande, 'orvane.a.join.d', [], chat('!join')),
    a('joinrouge', 'join?camp=rouge', commande, 'orvane.a.joinrouge.d', [], chat('!rouge')),
    a('joinbleu', 'join?camp=bleu', commande, 'orvane.a.joinbleu.d', [], chat('!bleu')),
  ], { sansDesc: true }),
  groupe('orvane', 'attaque', 'red', [
    a('chevalier', 'action?fx=chevalier&n=1', texte('orvane.a.chevalier'), 'orvane.a.chevalier.d', [5655]),
    a('archers', 'action?fx=archers&n=3', texte('orvane.a.archers'), 'orvane.a.archers.d', [5487]),
    a('geant', 'action?fx=geant&n=1', texte('orvane.a.geant'), 'orvane.a.geant.d', [5853]),
    a('escouade', 'action?fx=escouade&n=10', texte('orvane.a.escouade'), 'orvane.a.escouade.d', [5879]),
    a('catapulte', 'action?fx=catapulte&n=45', texte('orvane.a.catapulte'), 'orvane.a.catapulte.d', [5509]),
    a('pluie', 'action?fx=pluie&n=0', texte('orvane.a.pluie'), 'orvane.a.pluie.d', [6007]),
    a('dragon', 'action?fx=dragon&n=1', texte('orvane.a.dragon'), 'orvane.a.dragon.d', [11046]),
    a('roi', 'action?fx=roi&n=1', texte('orvane.a.roi'), 'orvane.a.roi.d', [6845]),
  ]),
  groupe('orvane', 'aide', 'green', [
    a('reparation', 'action?fx=reparation&n=1', texte('orvane.a.reparation'), 'orvane.a.reparation.d', [5269]),
    a('tour', 'action?fx=tour&n=60', texte('orvane.a.tour'), 'orvane.a.tour.d', [5658]),
    a('bouclier', 'action?fx=bouclier&n=15', texte('orvane.a.bouclier'), 'orvane.a.bouclier.d', [8259]),
    a('soin', 'action?fx=soin&n=10', texte('orvane.a.soin'), 'orvane.a.soin.d', [6427]),
    a('forteresse', 'action?fx=forteresse&n=0', texte('orvane.a.forteresse'), 'orvane.a.forteresse.d', [7168]),
  ]),
  groupe('orvane', 'gratuit', 'gold', [
    a('likes', 'action?fx=likes&n=10', texte('orvane.a.likes'), 'orvane.a.likes.d', [], gratuit('like')),
    a('renfort', 'action?fx=renfort&n=2', texte('orvane.a.renfort'), 'orvane.a.renfort.d', [], gratuit('follow')),
  ], { balisage: true }),
  groupe('orvane', 'roue', 'cyan', [
    a('roue', 'roue', texte('orvane.a.roue'), 'orvane.a.roue.d', [6968, 5924, 8343]),
  ]),
];
