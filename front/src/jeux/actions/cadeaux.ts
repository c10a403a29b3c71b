import type { Cadeau } from './types';

// TikTok gift id, French name, price in coins.
const TABLE: readonly (readonly [number, string, number])[] = [
  [5269, 'TikTok', 1],
  [5487, 'Cœur avec les doigts', 5],
  [5509, 'Lunettes de soleil', 199],
  [5586, 'Cœurs', 199],
  [5587, "Mine d'or", 1000],
  [5655, 'Rose', 1],
  [5658, 'Parfum', 20],
  [5712, 'Trophée', 500],
  [5757, 'Crème glacée', 5],
  [5767, 'Jet privé', 4888],
  [5853, 'Gants de boxe dorés', 10],
  [5879, 'Donut', 30],
  [5924, 'Cœur dans les mains', 100],
  [6007, 'Gants de boxe', 299],
  [6064, 'GG', 1],
  [6089, 'Voiture de sport', 7000],
  [6097, 'Petite couronne', 99],
  [6104, 'Casquette', 99],
  [6203, 'Autoroute au coucher de soleil', 10000],
  [6267, 'Corgi', 299],
  [6427, 'Chapeau et moustache', 99],
  [6563, 'Pluie de météorites', 3000],
  [6581, 'Manette de jeu', 100],
  [6646, 'Léon le chaton', 4888],
  [6842, 'Gerry la girafe', 1000],
  [6845, 'Elise l’éléphante', 5000],
  [6968, 'Cœur dans les mains', 100],
  [7122, 'Pistolet à gemmes', 500],
  [7168, 'Pistolet à argent', 500],
  [7264, 'Le petit Ourson', 100],
  [7569, 'Manette de jeu', 100],
  [7934, 'Envoie-moi un cœur', 1],
  [7985, 'Crinière de lion', 500],
  [8259, 'Amour en langage des signes', 49],
  [8260, 'Trompe d’éléphant', 299],
  [8343, 'Cœur dans les mains', 100],
  [8417, 'Pieuvre', 10000],
  [8600, 'De la positivité', 199],
  [8913, 'Rosa', 10],
  [9087, 'Cœur de flamme', 1],
  [9149, 'Géant', 3999],
  [9575, 'Famille', 90],
  [9947, 'Collier d’amitié', 10],
  [10604, 'Tofu', 5],
  [10825, "Observation d'étoiles", 2200],
  [11046, 'Galaxie', 1000],
  [11476, 'Girafe', 1000],
  [12590, "Observation d'étoiles", 2200],
  [12594, "Observation d'étoiles", 2200],
  [12612, "Observation d'étoiles", 2200],
  [12615, "Observation d'étoiles", 2200],
  [12988, 'Super GG', 100],
  [14115, 'Fleurs S', 20],
  [16736, 'You are on a Roll', 30],
  [17490, 'Capybara', 30],
  [19445, 'Mention spéciale', 5],
  [973040, 'Étoile de mer', 1],
  [1035742, 'Missile', 5],
];

export const CADEAUX: readonly Cadeau[] = TABLE.map(([id, nom, pieces]) => ({ id, nom, pieces, img: `/cadeaux/${id}.webp` }));

// Some games write a gift's name their own way (kestrad's necklace has a straight apostrophe).
const NOMS_PAR_JEU: Readonly<Record<string, Readonly<Record<number, string>>>> = {
  'vexora-kestrad': { 9947: "Collier d'amitié" },
};

const PAR_ID = new Map(CADEAUX.map((c) => [c.id, c]));

/** The gift of that id, named as the game `slug` names it when given; undefined for an unknown id. */
export function cadeau(id: number, slug?: string): Cadeau | undefined {
  const c = PAR_ID.get(id);
  const nom = slug === undefined ? undefined : NOMS_PAR_JEU[slug]?.[id];
  return c && nom !== undefined ? { ...c, nom } : c;
}
