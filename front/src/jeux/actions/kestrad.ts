import { action as a, chat, commande, effet, gratuit, groupe, texte, win } from './fabrique';
import type { GroupeActions } from './types';

export const KESTRAD: readonly GroupeActions[] = [
  groupe('kestrad', 'attaque', 'red', [
    a('bombe', 'action?fx=bombe&n=5', effet('kestrad.a.bombe', 'x'), 'kestrad.a.bombe.d', [5655], { n: 5 }),
    a('gel', 'action?fx=gel&n=4', effet('kestrad.a.gel', 's'), 'kestrad.a.gel.d', [5487], { n: 4 }),
    a('inverse', 'action?fx=inverse&n=5', effet('kestrad.a.inverse', 's'), 'kestrad.a.inverse.d', [9947], { n: 5 }),
    a('brouillard', 'action?fx=brouillard&n=8', effet('kestrad.a.brouillard', 's'), 'kestrad.a.brouillard.d', [5879], { n: 8 }),
    a('pistolet', 'action?fx=pistolet&n=6', effet('kestrad.a.pistolet', 's'), 'kestrad.a.pistolet.d', [6104], { n: 6 }),
    a('tourelle', 'action?fx=tourelle&n=35', effet('kestrad.a.tourelle', 's'), 'kestrad.a.tourelle.d', [6007], { n: 35 }),
    a('pluie', 'action?fx=pluie&n=110', effet('kestrad.a.pluie', 'x'), 'kestrad.a.pluie.d', [5712], { n: 110 }),
  ]),
  groupe('kestrad', 'aide', 'green', [
    a('rafale', 'action?fx=rafale&n=60', effet('kestrad.a.rafale', 'x'), 'kestrad.a.rafale.d', [5269], { n: 60 }),
    a('bombebleue', 'action?fx=bombebleue&n=1', effet('kestrad.a.bombebleue', 'x'), 'kestrad.a.bombebleue.d', [5853], { n: 1 }),
    a('boost', 'action?fx=boost&n=25', effet('kestrad.a.boost', 's'), 'kestrad.a.boost.d', [5658], { n: 25 }),
    a('seau', 'action?fx=seau&n=1', effet('kestrad.a.seau', 'x'), 'kestrad.a.seau.d', [8259], { n: 1 }),
    a('drone', 'action?fx=drone&n=35', effet('kestrad.a.drone', 's'), 'kestrad.a.drone.d', [6427], { n: 35 }),
    a('bazooka', 'action?fx=bazooka&n=30', effet('kestrad.a.bazooka', 's'), 'kestrad.a.bazooka.d', [5509], { n: 30 }),
    a('pluiebleue', 'action?fx=pluiebleue&n=110', effet('kestrad.a.pluiebleue', 'x'), 'kestrad.a.pluiebleue.d', [7122], { n: 110 }),
  ]),
  groupe('kestrad', 'versus', 'orange', [
    a('vol', 'action?fx=vol&n=10', effet('kestrad.a.vol', '%'), 'kestrad.a.vol.d', [5587], { n: 10 }),
    a('blackout', 'action?fx=blackout&n=8', effet('kestrad.a.blackout', 's'), 'kestrad.a.blackout.d',
      [10825, 12590, 12594, 12612, 12615], { n: 8 }),
    a('nuke', 'action?fx=nuke&n=1', texte('kestrad.a.nuke'), 'kestrad.a.nuke.d', [6563]),
    a('boss', 'action?fx=boss&n=40', effet('kestrad.a.boss', 's'), 'kestrad.a.boss.d', [9149], { n: 40 }),
  ]),
  groupe('kestrad', 'neutre', 'cyan', [
    a('map', 'action?fx=map&n=1', texte('kestrad.a.map'), 'kestrad.a.map.d', [7569, 6581]),
    a('arme', 'action?fx=arme&n=1', texte('kestrad.a.arme'), 'kestrad.a.arme.d', [8913]),
  ]),
  groupe('kestrad', 'win', 'gold', [
    a('win1', 'action?fx=win&n=1', win('+'), 'kestrad.d.win', [7168], { n: 1 }),
    a('win5', 'action?fx=win&n=5', win('+'), 'kestrad.d.win', [11046], { n: 5 }),
    a('win20', 'action?fx=win&n=20', win('+'), 'kestrad.d.win', [5767], { n: 20 }),
    a('win50', 'action?fx=win&n=50', win('+'), 'kestrad.d.win', [6203], { n: 50 }),
    a('winmoins1', 'action?fx=winmoins&n=1', win('−'), 'kestrad.d.winmoins', [7985], { n: 1 }),
    a('winmoins5', 'action?fx=winmoins&n=5', win('−'), 'kestrad.d.winmoins', [11476], { n: 5 }),
    a('winmoins20', 'action?fx=winmoins&n=20', win('−'), 'kestrad.d.winmoins', [6646], { n: 20 }),
    a('winmoins50', 'action?fx=winmoins&n=50', win('−'), 'kestrad.d.winmoins', [8417], { n: 50 }),
    a('winreset', 'action?fx=winreset&n=1', texte('kestrad.a.winreset'), 'kestrad.a.winreset.d', [6089]),
  ]),
  groupe('kestrad', 'bonus', 'violet', [
    a('eclabousse1', 'action?fx=eclabousse&n=1', effet('kestrad.a.eclabousse', 'x'), 'kestrad.a.eclabousse.d', [], gratuit('like', 1)),
    a('eclabousse4', 'action?fx=eclabousse&n=4', effet('kestrad.a.eclabousse', 'x'), 'kestrad.a.eclabousse.d', [], gratuit('follow', 4)),
    a('eclabousserouge', 'action?fx=eclabousserouge&n=1', effet('kestrad.a.eclabousserouge', 'x'), 'kestrad.a.eclabousserouge.d', [],
      gratuit('share', 1)),
  ]),
  groupe('kestrad', 'roue', 'cyan', [a('roue', 'roue', commande, 'kestrad.a.roue.d', [], chat('!spin'))]),
];
