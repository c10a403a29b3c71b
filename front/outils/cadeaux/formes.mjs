// Shapes shared by the gift drawings. Every drawing lives in a 96×96 box; coordinates are
// computed here rather than scaled by transforms so that outlines keep one width everywhere.
export const TAILLE = 96;
export const TRAIT = '#1d1626';

const n = (v) => +v.toFixed(2);

/** The drawing's frame: a dark outline inherited by every shape that does not opt out. */
export function svg(corps, defs = '') {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${TAILLE}" height="${TAILLE}" viewBox="0 0 ${TAILLE} ${TAILLE}">`
    + (defs ? `<defs>${defs}</defs>` : '')
    + `<g stroke="${TRAIT}" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round">${corps}</g></svg>`;
}

export const degrade = (id, haut, bas, x2 = 0, y2 = 1) =>
  `<linearGradient id="${id}" x1="0" y1="0" x2="${x2}" y2="${y2}"><stop offset="0" stop-color="${haut}"/><stop offset="1" stop-color="${bas}"/></linearGradient>`;

export const radial = (id, centre, bord, cx = 0.4, cy = 0.35) =>
  `<radialGradient id="${id}" cx="${cx}" cy="${cy}" r="0.75"><stop offset="0" stop-color="${centre}"/><stop offset="1" stop-color="${bord}"/></radialGradient>`;

/** Heart path, `r` is half its width; the point sits at cy + 0.9 r. */
export function coeurD(cx, cy, r) {
  const p = (x, y) => `${n(cx + x * r)} ${n(cy + y * r)}`;
  return `M${p(0, 0.9)} C${p(-0.35, 0.62)} ${p(-1, 0.22)} ${p(-1, -0.28)} C${p(-1, -0.78)} ${p(-0.42, -0.98)} ${p(0, -0.52)} `
    + `C${p(0.42, -0.98)} ${p(1, -0.78)} ${p(1, -0.28)} C${p(1, 0.22)} ${p(0.35, 0.62)} ${p(0, 0.9)}Z`;
}

export const coeur = (cx, cy, r, fill, attrs = '') => `<path d="${coeurD(cx, cy, r)}" fill="${fill}" ${attrs}/>`;

/** The shine that makes a heart or a ball look glossy. */
export const reflet = (cx, cy, rx, ry, angle = -35, opacite = 0.55) =>
  `<ellipse cx="${cx}" cy="${cy}" rx="${rx}" ry="${ry}" transform="rotate(${angle} ${cx} ${cy})" fill="#fff" opacity="${opacite}" stroke="none"/>`;

/** A star, or with many branches a spiky ring (manes, suns). */
export function etoileD(cx, cy, R, r, branches = 5, rotation = -90) {
  let d = '';
  for (let i = 0; i < branches * 2; i++) {
    const a = ((rotation + (i * 180) / branches) * Math.PI) / 180;
    const k = i % 2 ? r : R;
    d += `${i ? 'L' : 'M'}${n(cx + Math.cos(a) * k)} ${n(cy + Math.sin(a) * k)}`;
  }
  return d + 'Z';
}

export const etoile = (cx, cy, R, fill, attrs = '', r = R * 0.45) => `<path d="${etoileD(cx, cy, R, r)}" fill="${fill}" ${attrs}/>`;

/** Four-point sparkle, drawn without outline. */
export function eclat(cx, cy, s, fill = '#fff3b0') {
  const k = s * 0.22;
  return `<path d="M${cx} ${cy - s} Q${cx + k} ${cy - k} ${cx + s} ${cy} Q${cx + k} ${cy + k} ${cx} ${cy + s} Q${cx - k} ${cy + k} ${cx - s} ${cy} Q${cx - k} ${cy - k} ${cx} ${cy - s}Z" fill="${fill}" stroke="none"/>`;
}

/** Several shapes under one outline: a wide dark pass, then the fills over it. */
export const silhouette = (corps, epaisseur = 5) => `<g stroke-width="${epaisseur}">${corps}</g><g stroke="none">${corps}</g>`;

/** A thick outlined stroke along a path: fingers, trunks, tentacles, stems. */
export const boudin = (d, couleur, largeur) =>
  `<path d="${d}" fill="none" stroke-width="${largeur + 5}"/><path d="${d}" fill="none" stroke="${couleur}" stroke-width="${largeur}"/>`;
