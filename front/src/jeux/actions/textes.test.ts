import { describe, expect, it } from 'vitest';
import fr from '../../textes/jeu/fr.json';
import { cadeau } from './cadeaux';
import { groupesDe } from './groupes';
import { textesAction, textesGroupe, type Recherches, type ValeursTexte } from './textes';
import type { Action, GroupeActions } from './types';

const FR: Record<string, string> = fr;
const remplir = (t: string, v?: ValeursTexte) =>
  v ? t.replace(/\{(\w+)\}/g, (tout, nom: string) => (nom in v ? String(v[nom]) : tout)) : t;
// The application dictionary is another module's; a marked stand-in shows which one was asked.
const recherches: Recherches = {
  jeu: (cle, v) => remplir(FR[cle] ?? `?${cle}`, v),
  app: (cle) => `app:${cle}`,
};

function groupe(slug: string, id: string): GroupeActions {
  const g = groupesDe(slug).find((x) => x.id === id);
  if (!g) throw new Error(`${slug} ${id}`);
  return g;
}

function action(slug: string, cle: string): Action {
  const a = groupesDe(slug)
    .flatMap((g) => g.actions)
    .find((x) => x.cle === cle);
  if (!a) throw new Error(`${slug} ${cle}`);
  return a;
}

describe('action texts', () => {
  it.each([
    ['vexora-kestrad', 'win1', '+1 WIN', 'Une victoire de plus au compteur'],
    ['vexora-kestrad', 'win50', '+50 WIN', 'Une victoire de plus au compteur'],
    ['vexora-kestrad', 'winmoins1', '−1 WIN', 'Des wins en moins pour le streamer.'],
    ['vexora-kestrad', 'winmoins50', '−50 WIN', 'Des wins en moins pour le streamer.'],
    ['vexora-kestrad', 'winreset', 'Reset win', 'Les wins du streamer repartent à zéro.'],
    ['vexora-kestrad', 'bombe', 'Bombes rouges · ×5', '5 bombes de peinture rouge tombent sur ton bleu'],
    ['vexora-kestrad', 'gel', 'Tir ralenti · 4 s', 'Ton tir est ralenti pendant 4 s'],
    ['vexora-kestrad', 'vol', 'Vol de territoire · 10 %', '10 % de la peinture adverse passe à ta couleur d\'un coup'],
    ['vexora-kestrad', 'bombebleue', 'Grosse bombe bleue · ×1', 'Une énorme tache bleue sur une zone rouge ou vide'],
    ['vexora-kestrad', 'eclabousse4', 'Éclaboussure bleue · ×4', 'Une tache bleue près de toi, sur une zone pas encore bleue'],
    ['vexora-kestrad', 'nuke', 'Nuke', 'Une onde repeint d\'un coup un quart de la map · en multi : chez l\'adversaire, à ta couleur'],
    ['vexora-kestrad', 'roue', '!spin', 'Un viewer tape !spin : un lot au hasard (bombe bleue, drone, méga bazooka… ou piège rouge, ou WIN rare)'],
    ['vexora-bromli', 'winmoins20', '−20', 'wins'],
    ['vexora-bromli', 'glace', 'GLACE', '20 secondes'],
    ['vexora-bromli', 'inverse', 'INVERSE', '15 secondes'],
    ['vexora-bromli', 'prison120', '120 S', 'de prison'],
    ['vexora-bromli', 'noprison60', '−60 S', 'de prison'],
    ['vexora-bromli', 'sortie', 'SORTIE', 'libération'],
    ['vexora-orvane', 'joinrouge', '!rouge', 'Choisit le Royaume Rouge (en haut). Peut changer de camp.'],
    ['molt-zepha', 'pomme', 'Pomme', 'id 0'],
    ['molt-zepha', 'citron', 'Citron', 'id 9'],
    ['molt-zepha', 'fruits50', '×50', 'fruits · une averse'],
    ['zandor', 'monte1000', '+1000', 'monte de 1000 étages'],
    ['zandor', 'descend150', '−150', 'redescend de 150 étages'],
    ['zandor', 'montelibre', '+N', 'monte d\'autant d\'étages'],
    ['zandor', 'follow', '+20', 'monte de 20 étages'],
    ['quillot', 'millepattes', 'Mille-pattes squelette', 'Quel mob invoquer'],
    ['grux-tanvel', 'bleu-soin', 'BLEU', 'tours au maximum'],
  ])('%s %s reads "%s" / "%s"', (slug, cle, titre, desc) => {
    expect(textesAction(action(slug, cle), recherches)).toEqual({ titre, desc });
  });

  it('shows the amount in the current language text, not the French one', () => {
    const de: Recherches = { app: recherches.app, jeu: (cle, v) => (cle === 'kestrad.a.bombe' ? 'Rote Bomben' : remplir(`${cle}={n}`, v)) };
    expect(textesAction(action('vexora-kestrad', 'bombe'), de)).toEqual({ titre: 'Rote Bomben · ×5', desc: 'kestrad.a.bombe.d=5' });
  });
});

describe('group texts', () => {
  it.each([
    ['vexora-kestrad', 'attaque', 'Attaque', 'peinture rouge et pièges', false],
    ['vexora-bromli', 'retires', 'Wins retirés', 'Le viewer t\'en retire — le score peut passer sous zéro', false],
    ['vexora-orvane', 'chat', 'Les commandes du chat', '', false],
    [
      'vexora-orvane',
      'gratuit',
      'Gratuit',
      'Les liens portent le <b>viewer</b> (son @, sa photo, son pseudo), jamais un camp : ses cadeaux, ses likes et son follow partent toujours dans <b>son</b> royaume.',
      true,
    ],
    ['zandor', 'bonus', 'app:g.bonus', 'app:g.bonus.d', false],
    ['quillot', 'bonus', 'app:g.bonus', 'app:g.bonus.d', false],
    ['vexora-bromli', 'bonus', 'Bonus', 'Des effets qui t\'arrangent… ou presque', false],
  ])('%s %s', (slug, id, titre, desc, balisage) => {
    expect(textesGroupe(groupe(slug, id), recherches)).toEqual({ titre, desc, balisage });
  });
});

describe('recommendations', () => {
  it('gives kestrad\'s blackout five alternatives, the first one shown', () => {
    const a = action('vexora-kestrad', 'blackout');
    expect(a.cadeaux).toEqual([10825, 12590, 12594, 12612, 12615]);
    expect(cadeau(a.cadeaux[0]!, 'vexora-kestrad')).toEqual({
      id: 10825,
      nom: "Observation d'étoiles",
      pieces: 2200,
      img: '/cadeaux/10825.webp',
    });
  });

  it.each([
    ['zandor', 'montelibre'],
    ['zandor', 'descendlibre'],
    ['zandor', 'winreset'],
    ['quillot', 'millepattes'],
    ['grux-tanvel', 'rouge-roue'],
  ])('%s %s recommends neither gift nor trigger', (slug, cle) => {
    const a = action(slug, cle);
    expect(a.cadeaux).toEqual([]);
    expect(a.declencheur).toBeUndefined();
  });

  it.each([
    ['vexora-kestrad', 'eclabousse1', 'like', undefined],
    ['vexora-kestrad', 'eclabousse4', 'follow', undefined],
    ['vexora-kestrad', 'eclabousserouge', 'share', undefined],
    ['vexora-kestrad', 'roue', 'chat', '!spin'],
    ['vexora-orvane', 'join', 'chat', '!join'],
    ['quillot', 'like', 'like', undefined],
  ])('%s %s is wired to %s', (slug, cle, declencheur, mot) => {
    const a = action(slug, cle);
    expect([a.declencheur, a.mot, a.cadeaux]).toEqual([declencheur, mot, []]);
  });
});
