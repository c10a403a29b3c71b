import {
  H, L, blaster, cadeau, caddie, chateau, ciel, couronne, dalles, dauphin, dragon, drone, etoiles, flouFiltre,
  fruit, grille, hasard, lueurFiltre, mortVivant, pieuvre, requin, roue, soldat, squelette, tache, titre, tour, tronc,
} from './primitives.mjs';

// Three pictures per game; the first is the cover. Each shows the game's title and colours and a
// scene that says what the game is about.

const ROSE = '#ff2d6b', CYAN = '#25f4ee', OR = '#ffd24a', VERT = '#3ee07a', BLEU = '#3d8bff', ROUGE = '#ff3b5c', VIOLET = '#a854f7', ORANGE = '#ff8a1f';

function image(titreJeu, variante, fabrique) {
  const defs = [lueurFiltre('lueur', 10), lueurFiltre('lueurTitre', 14), flouFiltre('flou', 5)];
  const morceaux = fabrique(defs);
  const longueur = titreJeu.parties.map((p) => p.texte).join('').length;
  const taille = (variante === 1 ? 64 : 40) * (longueur > 8 ? 0.8 : 1);
  const lockup = titre({ ...titreJeu, x: L - 48, y: variante === 1 ? 128 : 92, taille, filtre: 'lueurTitre' });
  const voile = `<linearGradient id="voileHaut" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#07080c" stop-opacity="0.55"/><stop offset="0.3" stop-color="#07080c" stop-opacity="0"/></linearGradient>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${L}" height="${H}" viewBox="0 0 ${L} ${H}"><defs>${defs.join('')}${voile}</defs>${morceaux}<rect width="${L}" height="${H}" fill="url(#voileHaut)"/>${lockup}</svg>`;
}

const fond = (defs, opts) => {
  const c = ciel(opts);
  defs.push(c.defs);
  return c.corps;
};

// ---------- bromli: repaint the square green while viewers turn it back to red ----------
function bromli(v) {
  const t = { sur: 'VEXORA', parties: [{ texte: 'BROM', couleur: VERT }, { texte: 'LI', couleur: ROSE }] };
  return image(t, v, (defs) => {
    const r = hasard(10 + v);
    const nuit = v === 2;
    let s = fond(defs, {
      haut: nuit ? '#050716' : '#0a1322', bas: nuit ? '#0b0f2a' : '#101a2c',
      lueurs: [{ x: 300, y: 560, r: 520, couleur: VERT, force: 0.35 }, { x: 1040, y: 520, r: 480, couleur: ROSE, force: 0.32 }],
    });
    s += etoiles(nuit ? 160 : 70, 3 + v);
    if (nuit) s += `<circle cx="210" cy="120" r="46" fill="#e8ecff" filter="url(#lueur)"/><circle cx="228" cy="108" r="40" fill="#050716"/>`;
    const n = 14;
    const frontiere = (i, j) => (v === 3 ? i + j * 0.6 < 12 : i - j + (r() - 0.5) * 3 < 1);
    s += dalles({
      cx: 640, cy: 250, n, pas: 34,
      couleurDe: (i, j) => {
        const vert = frontiere(i, j);
        const clair = (i + j) % 2 === 0;
        if (v === 3 && (i * 7 + j * 3) % 11 === 0) return '#bfe9ff';
        return vert ? (clair ? '#3ee07a' : '#2fc468') : clair ? '#ff2d6b' : '#e0225b';
      },
    });
    // The streamer's painter, leaving a green trail.
    s += `<g transform="translate(560 420)"><ellipse cx="0" cy="10" rx="30" ry="9" fill="#000" opacity="0.4"/>
      <rect x="-22" y="-52" width="44" height="58" rx="20" fill="#eef1f7"/><circle cx="-8" cy="-30" r="5" fill="#07080c"/><circle cx="8" cy="-30" r="5" fill="#07080c"/>
      <path d="M20 -20 l40 -30" stroke="#cfd6e6" stroke-width="6" stroke-linecap="round"/><rect x="48" y="-72" width="40" height="20" rx="6" fill="${VERT}" transform="rotate(-35 68 -62)" filter="url(#lueur)"/></g>`;
    if (v === 2) {
      // Prison cage dropped by a viewer.
      s += `<g transform="translate(820 330)" stroke="#cfd6e6" stroke-width="5" fill="none"><rect x="-50" y="-110" width="100" height="120" rx="6"/>
        <path d="M-25 -110v120M0 -110v120M25 -110v120"/></g><g transform="translate(820 320)"><rect x="-16" y="-40" width="32" height="44" rx="14" fill="${ROSE}"/></g>`;
    }
    if (v === 3) {
      for (let i = 0; i < 14; i++) {
        const x = 200 + r() * 880, y = 40 + r() * 260, c = r() > 0.5 ? ROSE : '#bfe9ff';
        s += `<rect x="${x}" y="${y}" width="26" height="26" rx="4" fill="${c}" transform="rotate(${r() * 60} ${x} ${y})" opacity="0.9"/>`;
        s += `<line x1="${x + 13}" y1="${y - 50}" x2="${x + 13}" y2="${y - 8}" stroke="${c}" stroke-opacity="0.35" stroke-width="3"/>`;
      }
    }
    s += roue(1110, 560, 70, [VERT, ROSE, OR, CYAN]);
    for (let i = 0; i < (v === 1 ? 5 : 3); i++) s += cadeau(120 + r() * 260, 520 + r() * 150, 0.9 + r() * 0.5, ROSE);
    return s;
  });
}

// ---------- kestrad: paint FPS, blue for the streamer, red for the viewers ----------
function kestrad(v) {
  const t = { sur: 'VEXORA', parties: [{ texte: 'KES', couleur: BLEU }, { texte: 'TRAD', couleur: ROUGE }] };
  return image(t, v, (defs) => {
    const r = hasard(20 + v);
    let s = fond(defs, {
      haut: '#070a18', bas: '#111a33',
      lueurs: [{ x: 250, y: 300, r: 520, couleur: BLEU, force: 0.4 }, { x: 1050, y: 350, r: 520, couleur: ROUGE, force: 0.35 }],
    });
    s += etoiles(60, 7 + v, { hMax: 260 });
    const horizon = 380;
    // Arena walls and blocks.
    s += `<rect x="0" y="${horizon - 170}" width="${L}" height="170" fill="#161c30"/>`;
    for (let i = 0; i < 7; i++) {
      const x = 40 + i * 180, h = 80 + r() * 110;
      s += `<rect x="${x}" y="${horizon - h}" width="${120 + r() * 40}" height="${h}" fill="${i % 2 ? '#1d2540' : '#19213a'}"/>`;
    }
    s += `<rect x="0" y="${horizon}" width="${L}" height="${H - horizon}" fill="#0d1222"/>`;
    s += grille({ horizon, couleur: BLEU, opacite: 0.22 });
    for (let i = 0; i < 16; i++) {
      const bleu = r() < (v === 3 ? 0.62 : 0.5);
      s += tache(60 + r() * 1160, 200 + r() * 420, 26 + r() * 46, bleu ? BLEU : ROUGE, 100 * v + i, 0.92);
    }
    if (v === 1 || v === 3) s += blaster(880, 470, v === 1 ? 1.5 : 1.2, BLEU);
    if (v === 2) {
      s += drone(420, 210, 1.3, ROUGE);
      s += `<g transform="translate(760 470)"><rect x="-40" y="-20" width="80" height="40" rx="8" fill="#2a3145"/><rect x="-8" y="-80" width="16" height="64" fill="#2a3145"/><rect x="-6" y="-104" width="80" height="22" rx="8" fill="${BLEU}"/></g>`;
      s += `<path d="M500 240 Q700 120 980 260" stroke="${ROUGE}" stroke-width="6" fill="none" stroke-dasharray="16 14" opacity="0.8"/>`;
      s += `<circle cx="990" cy="268" r="26" fill="${ROUGE}" filter="url(#lueur)"/>`;
    }
    // Crosshair.
    s += `<g transform="translate(640 330)" stroke="#eef1f7" stroke-width="3" opacity="0.85"><circle r="18" fill="none"/><path d="M-32 0h-12M32 0h12M0 -32v-12M0 32v12"/></g>`;
    s += roue(150, 580, 66, [BLEU, ROUGE, OR, '#eef1f7']);
    return s;
  });
}

// ---------- orvane: two kingdoms, red and blue, each viewer a soldier ----------
function orvane(v) {
  const t = { sur: 'VEXORA', parties: [{ texte: 'OR', couleur: ROUGE }, { texte: 'VANE', couleur: BLEU }] };
  return image(t, v, (defs) => {
    const r = hasard(30 + v);
    let s = fond(defs, {
      haut: '#0c0a1c', bas: '#1b1630',
      lueurs: [{ x: 180, y: 420, r: 480, couleur: ROUGE, force: 0.4 }, { x: 1100, y: 420, r: 480, couleur: BLEU, force: 0.4 }, { x: 640, y: 120, r: 300, couleur: OR, force: 0.12 }],
    });
    s += etoiles(90, 13 + v, { hMax: 300 });
    s += `<path d="M0 470 Q320 400 640 440 T1280 430 V720 H0z" fill="#141a28"/><path d="M0 540 Q400 500 640 530 T1280 520 V720 H0z" fill="#1a2236"/>`;
    s += chateau(190, 500, v === 1 ? 1.0 : 0.85, ROUGE);
    s += chateau(1090, 500, v === 1 ? 1.0 : 0.85, BLEU);
    const n = v === 2 ? 26 : 18;
    for (let i = 0; i < n; i++) {
      const rouge = i % 2 === 0;
      const x = rouge ? 330 + r() * 300 : 650 + r() * 300;
      const y = 560 + r() * 140;
      s += soldat(x, y, 0.75 + r() * 0.4, rouge ? ROUGE : BLEU, i);
    }
    if (v !== 2) s += dragon(560, 200, v === 1 ? 1.2 : 0.9, '#5a2a4a');
    if (v === 3) {
      s += couronne(640, 330, 0.9);
      s += `<path d="M300 420 Q470 180 640 300" stroke="${OR}" stroke-width="4" fill="none" stroke-dasharray="10 10"/>`;
    }
    if (v === 2) s += `<g transform="translate(640 420)"><rect x="-4" y="-120" width="8" height="120" fill="#cfd6e6"/><path d="M4 -116 h70 l-16 20 l16 20 h-70z" fill="${OR}"/></g>`;
    return s;
  });
}

// ---------- moltzepha: climb a one-kilometre ramp under falling fruit, logs and trolleys ----------
function moltzepha(v) {
  const t = { sur: '', parties: [{ texte: 'MOLT ', couleur: OR }, { texte: 'ZEPHA', couleur: ROSE }] };
  return image(t, v, (defs) => {
    const r = hasard(40 + v);
    const decor = [
      { haut: '#0d1b2f', bas: '#2a2140', mont: '#1e2a44', mont2: '#283656', lueur: OR },
      { haut: '#12031f', bas: '#2a0a3a', mont: '#1d0b33', mont2: '#2c1150', lueur: ROSE },
      { haut: '#0f1a2b', bas: '#33405a', mont: '#5b6b88', mont2: '#8b9bb8', lueur: CYAN },
    ][v - 1];
    let s = fond(defs, { haut: decor.haut, bas: decor.bas, lueurs: [{ x: 900, y: 120, r: 420, couleur: decor.lueur, force: 0.35 }, { x: 200, y: 650, r: 420, couleur: ROSE, force: 0.25 }] });
    s += etoiles(v === 3 ? 30 : 90, 21 + v, { hMax: 280 });
    s += `<path d="M0 520 L220 300 L380 420 L620 160 L860 400 L1040 250 L1280 430 V720 H0z" fill="${decor.mont}"/>`;
    if (v === 3) s += `<path d="M560 230 L620 160 L680 230 L650 220 L620 240 L590 220z" fill="#eef1f7"/>`;
    s += `<path d="M0 600 L300 470 L520 560 L800 420 L1280 560 V720 H0z" fill="${decor.mont2}" opacity="0.6"/>`;
    // The zig-zag ramp up to the summit flag.
    const pts = [[40, 690], [600, 600], [200, 500], [720, 410], [360, 320], [800, 240], [560, 170]];
    let d = `M${pts[0][0]} ${pts[0][1]}`;
    for (const [x, y] of pts.slice(1)) d += ` L${x} ${y}`;
    const bord = v === 2 ? CYAN : OR;
    s += `<path d="${d}" stroke="#0b0d14" stroke-width="50" fill="none" stroke-linejoin="round" opacity="0.7" transform="translate(0 10)"/>`;
    s += `<path d="${d}" stroke="#2b3146" stroke-width="44" fill="none" stroke-linejoin="round"/>`;
    s += `<path d="${d}" stroke="${bord}" stroke-width="4" fill="none" stroke-linejoin="round" stroke-dasharray="22 16" ${v === 2 ? 'filter="url(#lueur)"' : ''}/>`;
    s += `<line x1="560" y1="170" x2="560" y2="80" stroke="#eef1f7" stroke-width="5"/><path d="M564 82 h60 l-14 16 l14 16 h-60z" fill="${OR}"/>`;
    s += `<text x="600" y="150" font-family="Unbounded" font-weight="800" font-size="26" fill="#eef1f7">1 KM</text>`;
    // The climber.
    s += `<g transform="translate(420 548)"><ellipse cy="8" rx="20" ry="6" fill="#000" opacity="0.4"/><rect x="-14" y="-40" width="28" height="42" rx="12" fill="${OR}"/><circle cy="-52" r="13" fill="#f1d2b6"/><path d="M-14 -56 a14 14 0 0 1 28 0z" fill="${ROSE}"/></g>`;
    const couleursFruits = [ROSE, ORANGE, VERT, OR, '#ff5a3c'];
    for (let i = 0; i < 9; i++) {
      const fx = 120 + r() * 1060, fy = 40 + r() * 360;
      if (fx > 640 && fy < 180) continue; // keep the title clear
      s += fruit(fx, fy, 14 + r() * 14, couleursFruits[i % 5]);
    }
    s += tronc(1000, 330, 1.1, -20);
    s += tronc(260, 250, 0.9, 25);
    s += caddie(1060, 520, 1.5, 12, v === 2 ? CYAN : '#dfe5f1');
    s += caddie(200, 400, 1.1, -18, v === 2 ? ROSE : '#dfe5f1');
    if (v === 3) for (let i = 0; i < 80; i++) s += `<circle cx="${r() * L}" cy="${r() * H}" r="${1 + r() * 2.5}" fill="#fff" opacity="${0.4 + r() * 0.5}"/>`;
    return s;
  });
}

// ---------- zandor: a 1000-floor tower, sea creatures push you up or down ----------
function zandor(v) {
  const t = { sur: '', parties: [{ texte: 'ZAN', couleur: CYAN }, { texte: 'DOR', couleur: ROSE }] };
  return image(t, v, (defs) => {
    const r = hasard(50 + v);
    let s = fond(defs, { haut: '#041322', bas: '#06304a', lueurs: [{ x: 640, y: 80, r: 500, couleur: CYAN, force: 0.3 }, { x: 1100, y: 640, r: 420, couleur: ROSE, force: 0.25 }] });
    s += etoiles(70, 31 + v, { hMax: 240 });
    // The tower, floors numbered towards the top.
    const x = v === 2 ? 420 : 640;
    s += `<rect x="${x - 90}" y="40" width="180" height="${H}" fill="#0e2236"/>`;
    for (let y = 60, k = 0; y < H; y += 44, k++) {
      s += `<rect x="${x - 90}" y="${y}" width="180" height="4" fill="${CYAN}" opacity="0.35"/>`;
      s += `<rect x="${x - 70}" y="${y + 12}" width="26" height="20" rx="3" fill="${k % 3 ? '#163552' : CYAN}" opacity="0.9"/><rect x="${x + 44}" y="${y + 12}" width="26" height="20" rx="3" fill="${k % 4 ? '#163552' : ROSE}" opacity="0.9"/>`;
    }
    s += `<text x="${x}" y="30" text-anchor="middle" font-family="Unbounded" font-weight="800" font-size="34" fill="${CYAN}" filter="url(#lueur)">1000</text>`;
    s += `<g transform="translate(${x} 300)"><rect x="-16" y="-44" width="32" height="46" rx="14" fill="${ROSE}"/><circle cy="-56" r="13" fill="#f1d2b6"/><path d="M-30 10 h60" stroke="${CYAN}" stroke-width="4"/></g>`;
    // Sea at the foot of the tower.
    s += `<path d="M0 560 Q160 530 320 560 T640 560 T960 560 T1280 560 V720 H0z" fill="#0a4a6e" opacity="0.9"/><path d="M0 600 Q160 575 320 600 T640 600 T960 600 T1280 600 V720 H0z" fill="#08395a"/>`;
    if (v === 1) {
      s += dauphin(1000, 400, 1.3);
      s += requin(260, 640, 0.9);
      s += `<path d="M900 470 Q960 330 1060 350" stroke="${CYAN}" stroke-width="3" fill="none" stroke-dasharray="8 10"/>`;
    } else if (v === 2) {
      s += pieuvre(940, 420, 1.5);
      s += dauphin(760, 620, 0.8);
    } else {
      s += requin(980, 640, 1.2, '#8a98b5');
      s += pieuvre(250, 560, 0.9, VIOLET);
    }
    const valeurs = [['+5', 150, 200], ['+50', 260, 330], ['+1000', 880, 200], ['−20', 1080, 300], ['+100', 800, 380]];
    for (const [texte, px, py] of valeurs) {
      if (Math.abs(px - x) < 150) continue;
      s += `<text x="${px}" y="${py}" text-anchor="middle" font-family="Unbounded" font-weight="800" font-size="${26 + r() * 14}" fill="${texte.startsWith('−') ? ROSE : CYAN}" opacity="0.9">${texte}</text>`;
    }
    return s;
  });
}

// ---------- quillot: two towers, the viewers pick a side and send the undead ----------
function quillot(v) {
  const t = { sur: '', parties: [{ texte: 'QUIL', couleur: BLEU }, { texte: 'LOT', couleur: ROUGE }] };
  return image(t, v, (defs) => {
    const r = hasard(60 + v);
    let s = fond(defs, {
      haut: '#0b0618', bas: '#1d1233',
      lueurs: [{ x: 640, y: 260, r: 520, couleur: VIOLET, force: 0.35 }, { x: 120, y: 520, r: 380, couleur: BLEU, force: 0.35 }, { x: 1160, y: 520, r: 380, couleur: ROUGE, force: 0.35 }],
    });
    s += etoiles(100, 41 + v, { hMax: 320 });
    s += `<circle cx="640" cy="170" r="70" fill="#d9c8ff" opacity="0.85" filter="url(#lueur)"/>`;
    s += `<path d="M0 500 Q640 430 1280 500 V720 H0z" fill="#181228"/>`;
    s += tour(150, 560, 110, 340, BLEU);
    s += tour(1130, 560, 110, 340, ROUGE);
    s += `<rect x="0" y="560" width="${L}" height="160" fill="#120d1e"/>`;
    for (let i = 0; i < 8; i++) s += `<ellipse cx="${r() * L}" cy="${560 + r() * 140}" rx="${120 + r() * 160}" ry="18" fill="${VIOLET}" opacity="0.12"/>`;
    const n = v === 2 ? 14 : 10;
    for (let i = 0; i < n; i++) {
      const versBleu = i % 2 === 0;
      const x = versBleu ? 640 - r() * 380 : 640 + r() * 380;
      const y = 600 + r() * 100;
      s += i % 3 === 0 ? squelette(x, y, 0.95 + r() * 0.3, versBleu ? ROUGE : BLEU) : mortVivant(x, y, 0.9 + r() * 0.35, versBleu ? '#5b3a74' : '#3b4f7a', versBleu ? -1 : 1);
    }
    if (v === 3) s += `<text x="640" y="420" text-anchor="middle" font-family="Unbounded" font-weight="800" font-size="54" fill="${OR}" filter="url(#lueur)">KILL ALL</text>`;
    if (v === 2) s += `<g transform="translate(150 200)"><path d="M-20 -10 h40 M0 -30 v40" stroke="${VERT}" stroke-width="12" stroke-linecap="round" filter="url(#lueur)"/></g>`;
    return s;
  });
}

// ---------- grux: two camps, six towers, one crown ----------
function grux(v) {
  const t = { sur: '', parties: [{ texte: 'GRUX ', couleur: ROUGE }, { texte: 'TANVEL', couleur: BLEU }] };
  return image(t, v, (defs) => {
    const r = hasard(70 + v);
    let s = fond(defs, {
      haut: '#0f0b07', bas: '#2b2212',
      lueurs: [{ x: 640, y: 330, r: 420, couleur: OR, force: 0.35 }, { x: 80, y: 600, r: 420, couleur: ROUGE, force: 0.3 }, { x: 1200, y: 600, r: 420, couleur: BLEU, force: 0.3 }],
    });
    s += etoiles(50, 51 + v, { hMax: 220, couleur: '#ffe9b0' });
    // An arena seen from above at an angle: river in the middle, three towers per side.
    s += `<path d="M80 720 L300 300 L980 300 L1200 720z" fill="#233019"/>`;
    s += `<path d="M620 300 L660 300 L700 720 L580 720z" fill="#1d5a86" opacity="0.85"/>`;
    s += `<path d="M300 300 L980 300" stroke="${OR}" stroke-opacity="0.4" stroke-width="3"/>`;
    for (const [x, y, e] of [[360, 380, 0.5], [300, 560, 0.62], [420, 690, 0.72]]) s += tour(x, y, 70 * e * 1.6, 160 * e * 1.4, ROUGE, '#2a2419');
    for (const [x, y, e] of [[920, 380, 0.5], [980, 560, 0.62], [860, 690, 0.72]]) s += tour(x, y, 70 * e * 1.6, 160 * e * 1.4, BLEU, '#2a2419');
    s += couronne(640, v === 1 ? 230 : 200, v === 1 ? 1.1 : 0.8);
    const troupes = v === 2 ? 12 : 8;
    for (let i = 0; i < troupes; i++) {
      const rouge = i % 2 === 0;
      const x = rouge ? 470 + r() * 130 : 680 + r() * 130;
      const y = 440 + r() * 240;
      s += i % 4 === 0 ? squelette(x, y, 0.7, rouge ? ROUGE : BLEU) : soldat(x, y, 0.7 + r() * 0.2, rouge ? ROUGE : BLEU, i + 3);
    }
    if (v === 3) s += dragon(520, 150, 0.8, '#6a2235');
    if (v !== 1) s += roue(1140, 200, 60, [ROUGE, BLEU, OR, '#eef1f7']);
    return s;
  });
}

export const SCENES = { bromli, kestrad, orvane, moltzepha, zandor, quillot, grux };
