import { h, type ComponentChildren, type VNode } from 'preact';

// The few texts written with markup may hold <b>, <code> and &amp; only. They are turned into
// elements here; nothing is ever handed to the page as HTML, and any other tag stays visible text.
const JETON = /<(\/?)(b|code)>|&amp;/g;

interface Cadre {
  balise: 'b' | 'code' | null;
  enfants: ComponentChildren[];
}

export function analyserBalisage(texte: string): ComponentChildren[] {
  const pile: Cadre[] = [{ balise: null, enfants: [] }];
  const haut = () => pile[pile.length - 1]!;
  let position = 0;
  const fermer = () => {
    const cadre = pile.pop()!;
    haut().enfants.push(h(cadre.balise!, null, ...cadre.enfants) as VNode);
  };
  for (const m of texte.matchAll(JETON)) {
    if (m.index > position) haut().enfants.push(texte.slice(position, m.index));
    position = m.index + m[0].length;
    if (m[0] === '&amp;') {
      haut().enfants.push('&');
    } else if (m[1] === '') {
      pile.push({ balise: m[2] as 'b' | 'code', enfants: [] });
    } else if (haut().balise === m[2]) {
      fermer();
    } else {
      haut().enfants.push(m[0]);
    }
  }
  if (position < texte.length) haut().enfants.push(texte.slice(position));
  while (pile.length > 1) fermer();
  return pile[0]!.enfants;
}

export function Balisage({ texte }: { texte: string }) {
  return <>{analyserBalisage(texte)}</>;
}
