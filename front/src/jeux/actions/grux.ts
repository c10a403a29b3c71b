import { action as a, groupe, texte } from './fabrique';
import type { GroupeActions } from './types';

export const GRUX: readonly GroupeActions[] = [
  groupe('grux', 'rouge', 'red', [
    a('rouge-squelette', 'rouge/squelette', texte('grux.a.squelette'), 'grux.a.squelette.d', [5655]),
    a('rouge-chevalier', 'rouge/chevalier', texte('grux.a.chevalier'), 'grux.a.chevalier.d', [5487]),
    a('rouge-barbare', 'rouge/barbare', texte('grux.a.barbare'), 'grux.a.barbare.d', [8913]),
    a('rouge-geant', 'rouge/geant', texte('grux.a.geant'), 'grux.a.geant.d', [7569]),
    a('rouge-dragon', 'rouge/dragon', texte('grux.a.dragon'), 'grux.a.dragon.d', [8260]),
  ]),
  groupe('grux', 'bleu', 'blue', [
    a('bleu-squelette', 'bleu/squelette', texte('grux.a.squelette'), 'grux.a.squelette.d', [6064]),
    a('bleu-chevalier', 'bleu/chevalier', texte('grux.a.chevalier'), 'grux.a.chevalier.d', [10604]),
    a('bleu-barbare', 'bleu/barbare', texte('grux.a.barbare'), 'grux.a.barbare.d', [5853]),
    a('bleu-geant', 'bleu/geant', texte('grux.a.geant'), 'grux.a.geant.d', [6104]),
    a('bleu-dragon', 'bleu/dragon', texte('grux.a.dragon'), 'grux.a.dragon.d', [6267]),
  ]),
  groupe('grux', 'soin', 'green', [
    a('rouge-soin', 'rouge/soin', texte('grux.a.soinrouge'), 'grux.d.soin', [7985]),
    a('bleu-soin', 'bleu/soin', texte('grux.a.soinbleu'), 'grux.d.soin', [7168]),
  ]),
  groupe('grux', 'roue', 'cyan', [
    a('roue', 'roue', texte('grux.a.roue'), 'grux.a.roue.d', [6968, 5924, 8343]),
    a('rouge-roue', 'rouge/roue', texte('grux.a.roue'), 'grux.a.rougeroue.d', []),
    a('bleu-roue', 'bleu/roue', texte('grux.a.roue'), 'grux.a.bleuroue.d', []),
  ]),
];
