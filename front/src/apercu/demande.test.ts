import { describe, expect, it } from 'vitest';
import { creerEtatCadre } from '../cadre/etat';
import { lireDemande } from './demande';

describe('what the preview address asks for', () => {
  it.each<[string, boolean, string, ReturnType<typeof lireDemande>]>([
    ['nothing', false, '', { route: { nom: 'biblio' }, outil: null, achat: false }],
    [
      'a tab, a tool and the purchase',
      false,
      '?p=jeu&jeu=zandor&onglet=liens&outil=tik360&achat=1',
      { route: { nom: 'jeu', slug: 'zandor', onglet: 'liens' }, outil: 'tik360', achat: true },
    ],
    ['achat other than 1', false, '?p=jeu&achat=true', { route: { nom: 'jeu', slug: 'vexora-kestrad', onglet: 'jouer' }, outil: null, achat: false }],
    ['the shell reads nothing', true, '?p=compte&outil=tik360&achat=1', { route: { nom: 'biblio' }, outil: null, achat: false }],
  ])('%s', (_cas, dansShell, query, attendu) => {
    expect(lireDemande(dansShell, query)).toEqual(attendu);
  });

  it.each([
    [false, 'tik360', true],
    [true, 'tikfinity', false],
  ])('the frame hands it on (in the shell: %s)', (dansShell, outil, achat) => {
    const etat = creerEtatCadre({ appeler: (async () => null) as never, ecouter: (() => () => {}) as never, dansShell, query: '?outil=tik360&achat=1' });
    expect([etat.preferences.outil.value.id, etat.achatDemande]).toEqual([outil, achat]);
  });
});
