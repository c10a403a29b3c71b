import { fireEvent, render } from '@testing-library/preact';
import { beforeEach, describe, expect, it } from 'vitest';
import { OUTILS } from '../../../../jeux/outils';
import { presentationDe } from '../../../../jeux/presentation';
import { DICTIONNAIRES_APP, langue } from '../../../../textes/i18n';
import { LANGUES } from '../../../../textes/langues';
import { OngletGuide } from './OngletGuide';
import { clesGuide, schema } from './guide';

const monter = (slug = 'vexora-kestrad') => {
  const jeu = presentationDe(slug)!;
  return render(<OngletGuide jeu={jeu} possede={false} installee={undefined} acheter={() => {}} />);
};
const boites = (c: Element) => [...c.querySelectorAll('.schema-relais__boite')].map((b) => [b.querySelector('b')!.textContent, b.querySelector('code')!.textContent]);

describe('guide tab', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
  });

  it('TikFinity by default: its title, four steps as markup, the verified note, three boxes to KESTRAD', () => {
    const { container } = monter();
    expect(container.querySelector('.guide-outil__titre')!.textContent).toBe('Brancher TikFinity en 4 étapes');
    const etapes = [...container.querySelectorAll('.guide-outil__etapes li p')];
    expect(etapes).toHaveLength(4);
    expect(etapes[0]!.innerHTML).toBe('Ouvre TikFinity, menu <b>Actions &amp; Events</b>.');
    expect(container.querySelector('.guide-outil__verifie')!.textContent).toBe(
      'Ce que nous avons vérifiéTikFinity envoie le pseudo, l’identifiant, la photo, le cadeau et les pièces dans le corps de la requête (POST). Le relais les lit : rien à ajouter dans le lien.',
    );
    expect(boites(container)).toEqual([
      ['TikFinity', 'GET / POST'],
      ['Vexora Games', '127.0.0.1:7480'],
      ['KESTRAD', '127.0.0.1:7444'],
    ]);
  });

  it('another tool: its own title, code in the steps, two boxes; the choice is stored', () => {
    const { container } = monter('quillot');
    fireEvent.click(container.querySelector('[data-outil="autre"]')!);
    expect(localStorage.getItem('vxg_outil')).toBe('autre');
    expect(container.querySelector('.guide-outil__titre')!.textContent).toBe('Brancher un autre outil en 4 étapes');
    expect(container.querySelectorAll('.guide-outil__etapes code')[0]!.textContent).toBe('{nickname}');
    expect(boites(container)).toEqual([
      ['Ton outil', 'GET / POST'],
      ['QUILLOT', '127.0.0.1:5444'],
    ]);
  });

  it('StreamToEarn keeps its braces as they stand', () => {
    localStorage.setItem('vxg_outil', 'streamtoearn');
    const { container } = monter();
    expect(container.querySelector('.guide-outil__verifie')!.textContent).toContain('{nickname}, {giftname}, {giftcount} et {coins}');
  });

  it('a stored tool that no longer exists shows TikFinity', () => {
    localStorage.setItem('vxg_outil', 'tiktools');
    const { container } = monter();
    expect(container.querySelector('[aria-checked="true"]')!.textContent).toBe('TikFinity');
  });

  it('the diagram: two boxes for direct tools, three through the relay; the brand goes from the game name only in front', () => {
    for (const o of OUTILS) expect(schema(o, { nom: 'VEXORA BROMLI', port: 4233 }).length).toBe(o.mode === 'direct' ? 2 : 3);
    expect(schema(OUTILS[0]!, { nom: 'GRUX TANVEL', port: 4244 }).at(-1)!.nom).toBe('GRUX TANVEL');
    expect(schema(OUTILS[0]!, { nom: 'MOLT VEXORA ', port: 1 }).at(-1)!.nom).toBe('MOLT VEXORA ');
  });

  it('every tool has its four steps and note in every language', () => {
    for (const o of OUTILS) {
      const { etapes, verifie } = clesGuide(o.id);
      for (const l of LANGUES) for (const cle of [...etapes, verifie]) expect(DICTIONNAIRES_APP[l.id]?.[cle], `${l.id} ${cle}`).toBeTruthy();
    }
  });
});
