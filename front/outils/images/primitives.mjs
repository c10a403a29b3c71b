// Small vector building blocks for the game pictures: every scene is assembled from these.
export const L = 1280;
export const H = 720;

export function hasard(graine) {
  let a = graine >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

let compteur = 0;
export const uid = (p) => `${p}${++compteur}`;

/** Night sky with two coloured glows. */
export function ciel({ haut, bas, lueurs = [] }) {
  const g = uid('ciel');
  const defs = [`<linearGradient id="${g}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${haut}"/><stop offset="1" stop-color="${bas}"/></linearGradient>`];
  let corps = `<rect width="${L}" height="${H}" fill="url(#${g})"/>`;
  for (const { x, y, r, couleur, force = 0.55 } of lueurs) {
    const id = uid('lueur');
    defs.push(`<radialGradient id="${id}"><stop offset="0" stop-color="${couleur}" stop-opacity="${force}"/><stop offset="1" stop-color="${couleur}" stop-opacity="0"/></radialGradient>`);
    corps += `<circle cx="${x}" cy="${y}" r="${r}" fill="url(#${id})"/>`;
  }
  return { defs: defs.join(''), corps };
}

export function etoiles(n, graine, { hMax = H * 0.55, couleur = '#ffffff' } = {}) {
  const r = hasard(graine);
  let s = '';
  for (let i = 0; i < n; i++) {
    const o = (0.25 + r() * 0.7).toFixed(2);
    s += `<circle cx="${(r() * L).toFixed(1)}" cy="${(r() * hMax).toFixed(1)}" r="${(0.6 + r() * 1.6).toFixed(2)}" fill="${couleur}" opacity="${o}"/>`;
  }
  return s;
}

/** Perspective floor grid towards a vanishing point. */
export function grille({ horizon, couleur, opacite = 0.35, pas = 80, fuite = L / 2 }) {
  let s = `<g stroke="${couleur}" stroke-opacity="${opacite}" stroke-width="1.5" fill="none">`;
  for (let x = -L; x <= L * 2; x += pas) s += `<line x1="${fuite}" y1="${horizon}" x2="${x}" y2="${H}"/>`;
  for (let i = 1; i < 12; i++) {
    const y = horizon + (H - horizon) * Math.pow(i / 12, 2.2);
    s += `<line x1="0" y1="${y.toFixed(1)}" x2="${L}" y2="${y.toFixed(1)}"/>`;
  }
  return s + '</g>';
}

export function lueurFiltre(id, ecart = 8) {
  return `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${ecart}" result="f"/><feMerge><feMergeNode in="f"/><feMergeNode in="SourceGraphic"/></feMerge></filter>`;
}

export function flouFiltre(id, ecart = 6) {
  return `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${ecart}"/></filter>`;
}

/** The game's title lockup: small over-title, then the two coloured parts. */
export function titre({ sur, parties, x, y, taille, ancre = 'end', filtre }) {
  const ombre = `filter="url(#${filtre})"`;
  let s = '';
  if (sur) {
    s += `<text x="${x}" y="${y - taille * 0.98}" text-anchor="${ancre}" font-family="Unbounded" font-weight="500" font-size="${(taille * 0.3).toFixed(1)}" letter-spacing="${(taille * 0.14).toFixed(1)}" fill="#eef1f7" fill-opacity="0.85">${sur}</text>`;
  }
  s += `<text x="${x}" y="${y}" text-anchor="${ancre}" font-family="Unbounded" font-weight="800" font-size="${taille}" ${ombre} xml:space="preserve">`;
  for (const p of parties) s += `<tspan fill="${p.couleur}">${p.texte}</tspan>`;
  return s + '</text>';
}

/** An irregular paint splash. */
export function tache(x, y, rayon, couleur, graine, opacite = 1) {
  const r = hasard(graine);
  const n = 14;
  let d = '';
  for (let i = 0; i <= n; i++) {
    const a = (i / n) * Math.PI * 2;
    const k = 0.65 + r() * 0.55;
    const px = x + Math.cos(a) * rayon * k;
    const py = y + Math.sin(a) * rayon * k * 0.8;
    d += `${i ? 'L' : 'M'}${px.toFixed(1)},${py.toFixed(1)}`;
  }
  let s = `<path d="${d}Z" fill="${couleur}" opacity="${opacite}" stroke="${couleur}" stroke-width="${rayon * 0.25}" stroke-linejoin="round"/>`;
  for (let i = 0; i < 9; i++) {
    const a = r() * Math.PI * 2;
    const dist = rayon * (1.2 + r() * 0.9);
    s += `<circle cx="${(x + Math.cos(a) * dist).toFixed(1)}" cy="${(y + Math.sin(a) * dist * 0.8).toFixed(1)}" r="${(rayon * (0.05 + r() * 0.14)).toFixed(1)}" fill="${couleur}" opacity="${opacite}"/>`;
  }
  return s;
}

/** A castle: keep, two towers, battlements and a banner in the given colour. */
export function chateau(x, y, e, couleur, pierre = '#1b2030') {
  const cren = (x0, y0, w) => {
    let s = '';
    for (let cx = x0; cx < x0 + w - 1; cx += 16) s += `<rect x="${cx}" y="${y0 - 12}" width="10" height="12" fill="${pierre}"/>`;
    return s;
  };
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <rect x="-110" y="-120" width="220" height="120" fill="${pierre}"/>${cren(-110, -120, 220)}
    <rect x="-150" y="-200" width="60" height="200" fill="${pierre}"/>${cren(-150, -200, 60)}
    <rect x="90" y="-200" width="60" height="200" fill="${pierre}"/>${cren(90, -200, 60)}
    <rect x="-40" y="-230" width="80" height="110" fill="${pierre}"/>${cren(-40, -230, 80)}
    <path d="M-28 0 v-60 a28 28 0 0 1 56 0 v60z" fill="#07080c"/>
    <rect x="-132" y="-160" width="22" height="34" rx="11" fill="${couleur}" opacity="0.9"/>
    <rect x="110" y="-160" width="22" height="34" rx="11" fill="${couleur}" opacity="0.9"/>
    <rect x="-12" y="-200" width="24" height="36" rx="12" fill="${couleur}" opacity="0.9"/>
    <line x1="0" y1="-242" x2="0" y2="-310" stroke="#cfd6e6" stroke-width="4"/>
    <path d="M2 -308 h58 l-14 18 l14 18 h-58z" fill="${couleur}"/>
    <rect x="-150" y="-6" width="300" height="6" fill="${couleur}" opacity="0.55"/>
  </g>`;
}

/** A tall tower with windows lit in its colour. */
export function tour(x, y, w, h, couleur, pierre = '#181c2a') {
  let s = `<g><rect x="${x - w / 2}" y="${y - h}" width="${w}" height="${h}" fill="${pierre}"/>`;
  s += `<path d="M${x - w / 2 - 12} ${y - h} L${x} ${y - h - w * 0.9} L${x + w / 2 + 12} ${y - h}z" fill="${couleur}"/>`;
  for (let wy = y - h + 24; wy < y - 30; wy += 46) s += `<rect x="${x - 7}" y="${wy}" width="14" height="24" rx="7" fill="${couleur}" opacity="0.85"/>`;
  return s + `<rect x="${x - w / 2}" y="${y - 8}" width="${w}" height="8" fill="${couleur}" opacity="0.5"/></g>`;
}

/** A small fighter: round head, body, shield in the team colour. */
export function soldat(x, y, e, couleur, graine = 1) {
  const r = hasard(graine);
  const lance = r() > 0.5;
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <ellipse cx="0" cy="2" rx="16" ry="5" fill="#000" opacity="0.35"/>
    <rect x="-10" y="-34" width="20" height="32" rx="8" fill="${couleur}"/>
    <circle cx="0" cy="-44" r="11" fill="#f1d2b6"/>
    <path d="M-12 -48 a12 12 0 0 1 24 0z" fill="#c9d1e3"/>
    <path d="M-22 -30 h16 v14 a8 8 0 0 1 -16 0z" fill="#e9edf6" stroke="${couleur}" stroke-width="3"/>
    ${lance ? `<line x1="14" y1="-6" x2="14" y2="-70" stroke="#cfd6e6" stroke-width="3"/><path d="M14 -78 l5 10 h-10z" fill="#eef1f7"/>` : `<line x1="12" y1="-22" x2="30" y2="-50" stroke="#dfe5f1" stroke-width="4" stroke-linecap="round"/>`}
  </g>`;
}

/** An undead walker with arms reaching forward; `sens` 1 walks right, -1 left. */
export function mortVivant(x, y, e, couleur, sens = 1) {
  return `<g transform="translate(${x} ${y}) scale(${e * sens} ${e})">
    <ellipse cx="0" cy="2" rx="16" ry="5" fill="#000" opacity="0.35"/>
    <path d="M-9 0 l3 -30 h12 l3 30" fill="none" stroke="#8fa08a" stroke-width="6" stroke-linecap="round"/>
    <rect x="-11" y="-58" width="22" height="32" rx="6" fill="${couleur}"/>
    <path d="M6 -50 h26 M4 -42 h24" stroke="#a9c29f" stroke-width="6" stroke-linecap="round"/>
    <circle cx="0" cy="-70" r="13" fill="#b9d3ad"/>
    <circle cx="4" cy="-72" r="3" fill="#ff2d6b"/><circle cx="-4" cy="-72" r="3" fill="#ff2d6b"/>
    <path d="M-5 -63 h10" stroke="#2a3325" stroke-width="2"/>
  </g>`;
}

export function squelette(x, y, e, couleur) {
  return `<g transform="translate(${x} ${y}) scale(${e})" stroke="#e8ecf4" stroke-linecap="round" fill="none">
    <ellipse cx="0" cy="2" rx="16" ry="5" fill="#000" stroke="none" opacity="0.35"/>
    <path d="M-8 0 l4 -26 M8 0 l-4 -26" stroke-width="4"/>
    <path d="M0 -26 v-28" stroke-width="4"/>
    <path d="M-10 -34 h20 M-9 -42 h18 M-8 -50 h16" stroke-width="3"/>
    <path d="M0 -50 l-16 18 M0 -50 l18 -10" stroke-width="4"/>
    <circle cx="0" cy="-64" r="11" fill="#e8ecf4" stroke="none"/>
    <circle cx="-4" cy="-65" r="3" fill="${couleur}" stroke="none"/><circle cx="4" cy="-65" r="3" fill="${couleur}" stroke="none"/>
  </g>`;
}

export function dragon(x, y, e, couleur) {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <path d="M0 0 C40 -10 70 -10 110 5 C80 0 60 8 40 14 C60 30 40 44 10 40 C-10 38 -30 30 -60 36 C-40 24 -30 16 -20 10 C-60 -10 -90 -60 -80 -110 C-50 -70 -30 -40 0 0z" fill="${couleur}"/>
    <path d="M20 4 C40 -40 90 -80 150 -90 C120 -60 110 -30 100 -6z" fill="${couleur}" opacity="0.85"/>
    <path d="M110 5 l30 -6 l-18 16z" fill="${couleur}"/>
    <circle cx="118" cy="2" r="3" fill="#ffd24a"/>
  </g>`;
}

export function couronne(x, y, e, couleur = '#ffd24a') {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <path d="M-60 20 L-70 -40 L-35 -10 L0 -60 L35 -10 L70 -40 L60 20z" fill="${couleur}" stroke="#fff3c4" stroke-width="3" stroke-linejoin="round"/>
    <rect x="-62" y="20" width="124" height="18" rx="4" fill="${couleur}" stroke="#fff3c4" stroke-width="3"/>
    <circle cx="0" cy="29" r="6" fill="#ff2d6b"/><circle cx="-34" cy="29" r="5" fill="#3d8bff"/><circle cx="34" cy="29" r="5" fill="#3d8bff"/>
    <circle cx="-70" cy="-42" r="7" fill="#fff3c4"/><circle cx="0" cy="-62" r="8" fill="#fff3c4"/><circle cx="70" cy="-42" r="7" fill="#fff3c4"/>
  </g>`;
}

/** A gift box, the live's currency. */
export function cadeau(x, y, e, couleur, ruban = '#ffd24a') {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <rect x="-24" y="-20" width="48" height="40" rx="5" fill="${couleur}"/>
    <rect x="-28" y="-30" width="56" height="14" rx="4" fill="${couleur}" stroke="#07080c" stroke-opacity="0.25"/>
    <rect x="-5" y="-30" width="10" height="50" fill="${ruban}"/>
    <path d="M0 -30 c-18 -22 -30 -6 -14 0z M0 -30 c18 -22 30 -6 14 0z" fill="${ruban}"/>
  </g>`;
}

/** Isometric tile floor: `couleurDe(i, j)` gives each tile's colour. */
export function dalles({ cx, cy, n, pas, couleurDe, epaisseur = 10 }) {
  const dx = pas;
  const dy = pas / 2;
  let s = '';
  for (let s2 = 0; s2 <= 2 * (n - 1); s2++) {
    for (let i = 0; i < n; i++) {
      const j = s2 - i;
      if (j < 0 || j >= n) continue;
      const x = cx + (i - j) * dx;
      const y = cy + (i + j) * dy;
      const c = couleurDe(i, j);
      s += `<path d="M${x} ${y - dy + 2}L${x + dx - 2} ${y}L${x} ${y + dy - 2}L${x - dx + 2} ${y}z" fill="${c}"/>`;
      if (i === n - 1 || j === n - 1) {
        s += `<path d="M${x - dx + 2} ${y}L${x} ${y + dy - 2}L${x} ${y + dy - 2 + epaisseur}L${x - dx + 2} ${y + epaisseur}z" fill="#0b0d14"/>`;
        s += `<path d="M${x} ${y + dy - 2}L${x + dx - 2} ${y}L${x + dx - 2} ${y + epaisseur}L${x} ${y + dy - 2 + epaisseur}z" fill="#11141e"/>`;
      }
    }
  }
  return s;
}

export function fruit(x, y, r, couleur) {
  return `<g><circle cx="${x}" cy="${y}" r="${r}" fill="${couleur}"/><circle cx="${x - r * 0.35}" cy="${y - r * 0.35}" r="${r * 0.28}" fill="#fff" opacity="0.35"/><path d="M${x} ${y - r} q4 -${r * 0.5} ${r * 0.45} -${r * 0.55}" stroke="#3ee07a" stroke-width="${Math.max(2, r * 0.14)}" fill="none" stroke-linecap="round"/></g>`;
}

export function tronc(x, y, e, angle = 0) {
  return `<g transform="translate(${x} ${y}) rotate(${angle}) scale(${e})">
    <rect x="-60" y="-16" width="120" height="32" rx="16" fill="#8a5a33"/>
    <path d="M-40 -8 h50 M-20 6 h60" stroke="#6b4324" stroke-width="3" stroke-linecap="round"/>
    <ellipse cx="60" cy="0" rx="10" ry="16" fill="#d9a36c"/><ellipse cx="60" cy="0" rx="5" ry="9" fill="none" stroke="#a8733f" stroke-width="2"/>
  </g>`;
}

export function caddie(x, y, e, angle = 0, couleur = '#cfd6e6') {
  return `<g transform="translate(${x} ${y}) rotate(${angle}) scale(${e})" stroke="${couleur}" stroke-width="4" fill="none" stroke-linejoin="round" stroke-linecap="round">
    <path d="M-48 -40 h12 l12 44 h52 l10 -32 h-70"/>
    <path d="M-28 -14 h62 M-22 -2 h50 M-8 -28 v30 M10 -28 v30"/>
    <circle cx="-14" cy="16" r="6" fill="${couleur}"/><circle cx="24" cy="16" r="6" fill="${couleur}"/>
  </g>`;
}

export function dauphin(x, y, e, couleur = '#25f4ee') {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <path d="M-80 10 C-40 -40 40 -46 80 -6 C60 -10 50 -8 40 0 C20 14 -20 20 -60 14 L-90 34 L-80 10z" fill="${couleur}"/>
    <path d="M0 -34 L10 -60 L24 -30z" fill="${couleur}"/>
    <path d="M-86 12 L-110 -4 L-100 22z" fill="${couleur}"/>
    <circle cx="54" cy="-12" r="3.5" fill="#07080c"/>
  </g>`;
}

export function requin(x, y, e, couleur = '#7f8ca8') {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <path d="M-100 0 C-60 -30 40 -34 100 0 C40 24 -60 22 -100 0z" fill="${couleur}"/>
    <path d="M-10 -26 L14 -70 L30 -24z" fill="${couleur}"/>
    <path d="M-96 0 L-130 -30 L-120 0 L-130 28z" fill="${couleur}"/>
    <path d="M60 6 l6 6 l6 -6 l6 6 l6 -6" stroke="#fff" stroke-width="2" fill="none"/>
    <circle cx="66" cy="-8" r="3.5" fill="#07080c"/>
  </g>`;
}

export function pieuvre(x, y, e, couleur = '#ff2d6b') {
  let bras = '';
  for (let i = 0; i < 6; i++) {
    const bx = -40 + i * 16;
    bras += `<path d="M${bx} 20 q${(i % 2 ? 1 : -1) * 18} 40 ${(i - 2.5) * 12} 70" stroke="${couleur}" stroke-width="12" fill="none" stroke-linecap="round"/>`;
  }
  return `<g transform="translate(${x} ${y}) scale(${e})">${bras}
    <ellipse cx="0" cy="-10" rx="52" ry="46" fill="${couleur}"/>
    <circle cx="-18" cy="-6" r="9" fill="#fff"/><circle cx="18" cy="-6" r="9" fill="#fff"/>
    <circle cx="-16" cy="-4" r="4.5" fill="#07080c"/><circle cx="20" cy="-4" r="4.5" fill="#07080c"/>
  </g>`;
}

/** A paint blaster seen from behind, first person. */
export function blaster(x, y, e, couleur) {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <path d="M-40 200 L-10 40 L120 -40 L170 -10 L60 80 L40 200z" fill="#1b2030"/>
    <path d="M120 -40 L170 -10 L190 -30 L140 -60z" fill="${couleur}"/>
    <path d="M-10 40 L120 -40 L130 -24 L0 58z" fill="${couleur}" opacity="0.9"/>
    <circle cx="70" cy="30" r="26" fill="${couleur}" opacity="0.85"/>
    <circle cx="70" cy="30" r="12" fill="#eef1f7" opacity="0.8"/>
    <path d="M-30 200 L-2 70 L20 70 L6 200z" fill="#2a3145"/>
  </g>`;
}

export function drone(x, y, e, couleur) {
  return `<g transform="translate(${x} ${y}) scale(${e})">
    <rect x="-30" y="-12" width="60" height="24" rx="10" fill="#2a3145"/>
    <circle cx="0" cy="0" r="7" fill="${couleur}"/>
    <path d="M-30 -6 h-30 M30 -6 h30" stroke="#2a3145" stroke-width="6"/>
    <ellipse cx="-60" cy="-12" rx="26" ry="4" fill="${couleur}" opacity="0.6"/><ellipse cx="60" cy="-12" rx="26" ry="4" fill="${couleur}" opacity="0.6"/>
  </g>`;
}

/** A wheel of fortune (shared by most games). */
export function roue(x, y, r, couleurs) {
  let s = `<g transform="translate(${x} ${y})">`;
  const n = 8;
  for (let i = 0; i < n; i++) {
    const a0 = (i / n) * Math.PI * 2;
    const a1 = ((i + 1) / n) * Math.PI * 2;
    s += `<path d="M0 0 L${(Math.cos(a0) * r).toFixed(1)} ${(Math.sin(a0) * r).toFixed(1)} A${r} ${r} 0 0 1 ${(Math.cos(a1) * r).toFixed(1)} ${(Math.sin(a1) * r).toFixed(1)}z" fill="${couleurs[i % couleurs.length]}"/>`;
  }
  return s + `<circle r="${r}" fill="none" stroke="#eef1f7" stroke-width="${r * 0.06}"/><circle r="${r * 0.16}" fill="#eef1f7"/><path d="M0 ${-r - 14} l-12 -22 h24z" fill="#eef1f7"/></g>`;
}
