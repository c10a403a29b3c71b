import { action as a, gratuit, groupe, groupeBonus, texte } from './fabrique';
import type { GroupeActions } from './types';

export const QUILLOT: readonly GroupeActions[] = [
  groupe('quillot', 'camp', 'blue', [
    a('joinblue', 'joinblue', texte('quillot.a.joinblue'), 'quillot.a.joinblue.d', []),
    a('joinred', 'joinred', texte('quillot.a.joinred'), 'quillot.a.joinred.d', []),
  ]),
  groupe('quillot', 'mobs', 'rose', [
    a('squelette', 'spawn?id=1', texte('quillot.a.squelette'), 'quillot.d.mob', [5655]),
    a('lutin', 'spawn?id=2', texte('quillot.a.lutin'), 'quillot.d.mob', [5487]),
    a('abomination', 'spawn?id=3', texte('quillot.a.abomination'), 'quillot.d.mob', [8913]),
    a('chevalier', 'spawn?id=4', texte('quillot.a.chevalier'), 'quillot.d.mob', [5879, 7934]),
    a('vampire', 'spawn?id=5', texte('quillot.a.vampire'), 'quillot.d.mob', [6104]),
    a('golem', 'spawn?id=6', texte('quillot.a.golem'), 'quillot.d.mob', [6007]),
    a('millepattes', 'spawn?id=7', texte('quillot.a.millepattes'), 'quillot.d.mob', []),
    a('seigneur', 'spawn?id=8', texte('quillot.a.seigneur'), 'quillot.d.mob', [11046]),
  ]),
  groupe('quillot', 'pouvoirs', 'violet', [
    a('killall', 'killall', texte('quillot.a.killall'), 'quillot.a.killall.d', [6845]),
    a('healtower', 'healtower', texte('quillot.a.healtower'), 'quillot.a.healtower.d', [6427]),
  ]),
  groupe('quillot', 'roue', 'cyan', [a('roue', 'roue', texte('quillot.a.roue'), 'quillot.a.roue.d', [6968, 5924, 8343])]),
  groupeBonus('bonus', 'violet', [
    a('like', 'spawn?id=1', texte('quillot.a.squelette'), 'quillot.d.mob', [], gratuit('like')),
    a('follow', 'spawn?id=2', texte('quillot.a.lutin'), 'quillot.d.mob', [], gratuit('follow')),
  ]),
];
