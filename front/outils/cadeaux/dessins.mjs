import { TRAIT, boudin, coeur, coeurD, degrade, eclat, etoile, etoileD, radial, reflet, silhouette, svg } from './formes.mjs';

// One drawing per gift id, in a 96×96 box. They are shown at 48 px beside a price, so each is one
// bold object with a dark outline and a single highlight; details that vanish at that size are left out.

const PEAU = '#ffc89a', PEAU_OMBRE = '#eea472';
const OR = '#ffd24a', OR_FONCE = '#e09a1a';
const ROUGE = '#ff3b5c', ROSE = '#ff5c9a';

// ---------- hearts ----------

const coeurs = () => svg(
  `<g transform="rotate(-18 26 40)">${coeur(26, 40, 17, '#ff7ab0')}</g>`
  + `<g transform="rotate(16 74 28)">${coeur(74, 28, 13, '#c86bff')}</g>`
  + coeur(50, 56, 28, 'url(#c)') + reflet(38, 48, 7, 4),
  degrade('c', '#ff5c7a', '#e3163d'));

const coeurDeFlamme = () => svg(
  `<path d="M48 92 C22 92 10 72 16 52 C19 42 26 38 27 26 C35 31 38 39 38 46 C40 30 49 20 46 4 C60 14 67 29 64 42 C68 38 70 32 70 27 C80 38 86 52 82 66 C78 82 66 92 48 92Z" fill="url(#f)"/>`
  + `<path d="M48 88 C34 88 26 78 30 64 C34 70 38 70 40 68 C38 58 44 50 50 44 C52 54 60 58 60 66 C64 64 66 60 66 56 C72 66 70 88 48 88Z" fill="#ffe27a" stroke="none"/>`
  + coeur(48, 64, 22, 'url(#c)') + reflet(38, 58, 6, 3.5),
  degrade('f', '#ffb020', '#ff4a1f') + degrade('c', '#ff4d6d', '#d9123a'));

const envoieUnCoeur = () => svg(
  `<g transform="rotate(14 66 20)">${coeur(66, 20, 10, '#ff7ab0')}</g>${coeur(42, 12, 6, '#ffa3c8')}`
  + `<rect x="10" y="36" width="76" height="50" rx="7" fill="#fff4f8"/>`
  + `<path d="M12 40 L48 66 L84 40" fill="none"/><path d="M12 82 L38 60 M84 82 L58 60" fill="none" stroke-width="2"/>`
  + coeur(48, 64, 12, ROUGE) + reflet(43, 60, 3, 2));

function collierDAmitie() {
  const gauche = 'M0 40 L48 46 L43 56 L52 66 L43 76 L50 96 L0 96Z';
  const droite = 'M96 40 L48 46 L43 56 L52 66 L43 76 L50 96 L96 96Z';
  const bord = 'M48 46 L43 56 L52 66 L43 76 L50 96';
  const moitie = (clip, dx, angle, couleur) => `<g transform="translate(${dx} 0) rotate(${angle} 48 70)">`
    + `<g clip-path="url(#${clip})">${coeur(48, 68, 22, couleur)}</g><path d="${bord}" fill="none" clip-path="url(#c)"/></g>`;
  return svg(
    `<path d="M12 4 C14 34 30 52 48 52 C66 52 82 34 84 4" fill="none" stroke-width="6"/>`
    + `<path d="M12 4 C14 34 30 52 48 52 C66 52 82 34 84 4" fill="none" stroke="${OR}" stroke-width="3" stroke-dasharray="4 2.5" stroke-linecap="butt"/>`
    + moitie('g', -4, -8, '#ff6fa5') + moitie('d', 4, 8, '#4cb8ff')
    + reflet(34, 60, 5, 3),
    `<clipPath id="g"><path d="${gauche}"/></clipPath><clipPath id="d"><path d="${droite}"/></clipPath><clipPath id="c"><path d="${coeurD(48, 68, 22)}"/></clipPath>`);
}

/** Thumb and index crossed into a small heart. */
const coeurAvecLesDoigts = () => svg(
  `<g transform="rotate(14 72 20)">${coeur(72, 20, 12, ROUGE)}</g>` + reflet(67, 16, 3, 2)
  + boudin('M56 62 L44 24', PEAU, 13)
  + `<rect x="26" y="50" width="44" height="40" rx="15" fill="${PEAU}"/>`
  + `<path d="M62 60 h6 M62 70 h6 M62 80 h5" fill="none" stroke-width="2"/>`
  + boudin('M32 66 L56 34', PEAU, 13)
  + `<path d="M40 58 L54 40" fill="none" stroke="${PEAU_OMBRE}" stroke-width="3" opacity="0.6"/>`);

/** Two hands, palms up, holding a heart; the three ids differ only by the heart's colour. */
function coeurDansLesMains(couleur, clair) {
  const main = (sens) => {
    const x = (v) => (sens > 0 ? v : 96 - v);
    return `<path d="M${x(-2)} 96 L${x(6)} 72 C${x(10)} 62 ${x(18)} 56 ${x(28)} 58 L${x(46)} 66 C${x(50)} 68 ${x(50)} 74 ${x(46)} 76 L${x(40)} 78 C${x(36)} 84 ${x(30)} 88 ${x(24)} 96Z" fill="${PEAU}"/>`
      + `<path d="M${x(22)} 60 C${x(22)} 50 ${x(28)} 44 ${x(34)} 46 C${x(38)} 48 ${x(36)} 56 ${x(34)} 62" fill="${PEAU}"/>`
      + `<path d="M${x(30)} 70 L${x(42)} 72 M${x(28)} 78 L${x(38)} 79" fill="none" stroke-width="2"/>`;
  };
  return svg(
    coeur(48, 40, 28, `url(#c)`) + reflet(36, 30, 7, 4)
    + main(1) + main(-1)
    + eclat(14, 18, 7) + eclat(84, 14, 5),
    degrade('c', clair, couleur));
}

/** "I love you" in sign language: thumb, index and little finger up. */
const amourEnSignes = () => svg(
  `<g transform="rotate(12 76 18)">${coeur(76, 18, 11, ROUGE)}</g>`
  + `<rect x="30" y="12" width="12" height="46" rx="6" fill="${PEAU}"/>`
  + `<rect x="58" y="22" width="11" height="36" rx="5.5" fill="${PEAU}"/>`
  + `<path d="M28 52 L70 52 L70 72 C70 84 60 90 50 90 C38 90 28 84 28 72Z" fill="${PEAU}"/>`
  + `<rect x="41" y="44" width="9" height="14" rx="4.5" fill="${PEAU}"/><rect x="49.5" y="44" width="9" height="14" rx="4.5" fill="${PEAU}"/>`
  + boudin('M34 72 L14 56', PEAU, 12)
  + `<path d="M38 82 C46 86 56 86 62 80" fill="none" stroke="${PEAU_OMBRE}" stroke-width="3"/>`);

// ---------- flowers ----------

function rose(couleur, fonce, clair) {
  return svg(
    boudin('M48 56 C46 68 50 80 47 94', '#3ea85a', 5)
    + `<path d="M47 78 C38 66 24 68 18 74 C28 84 40 84 47 78Z" fill="#4cc26a"/>`
    + `<path d="M49 70 C58 58 72 60 78 64 C70 76 58 76 49 70Z" fill="#4cc26a"/>`
    + `<path d="M22 30 C20 16 34 6 48 10 C62 6 76 16 74 30 C74 48 62 60 48 60 C34 60 22 48 22 30Z" fill="${couleur}"/>`
    + `<ellipse cx="48" cy="24" rx="17" ry="10" fill="${fonce}"/>`
    + `<path d="M40 25 C39 18 56 17 56 25 C56 31 45 32 45 26" fill="none" stroke-width="2"/>`
    + `<path d="M23 26 C32 34 40 36 48 36 C56 36 64 34 73 26 C74 46 62 58 48 58 C34 58 22 46 23 26Z" fill="url(#p)"/>`
    + `<path d="M48 38 C47 46 44 52 38 56" fill="none" stroke-width="2"/>`
    + reflet(34, 40, 5, 3, -60, 0.45),
    degrade('p', clair, couleur));
}

function fleursS() {
  const fleur = (cx, cy, r, petale, coeurFleur) => {
    let s = '';
    for (let i = 0; i < 5; i++) {
      const a = ((-90 + i * 72) * Math.PI) / 180;
      s += `<circle cx="${(cx + Math.cos(a) * r).toFixed(1)}" cy="${(cy + Math.sin(a) * r).toFixed(1)}" r="${(r * 0.75).toFixed(1)}" fill="${petale}"/>`;
    }
    return silhouette(s) + `<circle cx="${cx}" cy="${cy}" r="${(r * 0.6).toFixed(1)}" fill="${coeurFleur}"/>`;
  };
  return svg(
    `<path d="M30 54 C20 44 14 40 10 44 C14 52 22 56 30 58Z M66 54 C76 44 82 40 86 44 C82 52 74 56 66 58Z" fill="#4cc26a"/>`
    + fleur(28, 36, 11, '#ff7ab0', OR) + fleur(68, 34, 11, '#8f7bff', '#fff3b0') + fleur(48, 22, 12, '#ffd24a', '#ff8a1f')
    + `<path d="M24 54 L72 54 L56 92 L40 92Z" fill="url(#k)"/>`
    + `<path d="M38 62 L48 70 L58 62" fill="none" stroke="#ff3b5c" stroke-width="4"/>`,
    degrade('k', '#f4cf95', '#d99b55'));
}

// ---------- objects ----------

/** The platform's own gift: a plain pair of music notes on a tile. */
const notes = () => svg(
  `<rect x="8" y="8" width="80" height="80" rx="22" fill="url(#t)"/>`
  + silhouette(`<ellipse cx="34" cy="66" rx="10" ry="7.5" transform="rotate(-20 34 66)" fill="#fff"/><ellipse cx="64" cy="58" rx="10" ry="7.5" transform="rotate(-20 64 58)" fill="#fff"/>`
    + `<rect x="39" y="26" width="6" height="40" fill="#fff"/><rect x="69" y="18" width="6" height="40" fill="#fff"/><path d="M39 26 L75 16 L75 27 L39 37Z" fill="#fff"/>`),
  degrade('t', '#ff2d6b', '#7c4dff', 1, 1));

const lunettesDeSoleil = () => svg(
  `<rect x="4" y="26" width="88" height="10" rx="5" fill="${ROSE}"/>`
  + `<path d="M7 33 L45 33 C45 58 40 72 26 72 C13 72 7 58 7 33Z" fill="url(#v)"/>`
  + `<path d="M51 33 L89 33 C89 58 83 72 70 72 C56 72 51 58 51 33Z" fill="url(#v)"/>`
  + `<path d="M45 38 Q48 33 51 38" fill="none" stroke="${ROSE}" stroke-width="3"/>`
  + `<path d="M14 40 L26 40 L16 56Z M58 40 L70 40 L60 56Z" fill="#fff" opacity="0.7" stroke="none"/>`
  + eclat(84, 14, 7),
  degrade('v', '#4a3a8c', '#0d0f1a'));

function mineDOr() {
  const pepites = [[30, 44, 9], [46, 38, 11], [62, 44, 9], [38, 50, 8], [56, 50, 8], [72, 50, 6], [22, 50, 6]];
  return svg(
    silhouette(pepites.map(([x, y, r]) => `<path d="${etoileD(x, y, r, r * 0.8, 4, -60)}" fill="url(#o)"/>`).join(''))
    + `<path d="M12 52 L84 52 L76 80 L20 80Z" fill="#7d8aa8"/><path d="M14 60 L82 60" fill="none" stroke-width="2"/>`
    + `<circle cx="32" cy="82" r="8" fill="#3a3f52"/><circle cx="64" cy="82" r="8" fill="#3a3f52"/>`
    + `<circle cx="32" cy="82" r="3" fill="#cfd6e6" stroke="none"/><circle cx="64" cy="82" r="3" fill="#cfd6e6" stroke="none"/>`
    + eclat(44, 30, 7) + eclat(78, 28, 6) + eclat(18, 34, 5),
    degrade('o', '#fff08a', OR_FONCE));
}

const parfum = () => svg(
  boudin('M40 26 C30 24 26 20 22 20', '#cfd6e6', 2) + `<circle cx="16" cy="24" r="8" fill="#ff7ab0"/>`
  + `<rect x="36" y="14" width="24" height="18" rx="4" fill="url(#o)"/>`
  + `<rect x="42" y="30" width="12" height="10" fill="#e8ecf4"/>`
  + `<rect x="22" y="38" width="52" height="50" rx="14" fill="url(#f)"/>`
  + `<path d="M26 62 C38 56 56 68 70 60 L70 74 C70 80 66 84 60 84 L36 84 C30 84 26 80 26 74Z" fill="#c43bd0" opacity="0.55" stroke="none"/>`
  + `<rect x="30" y="44" width="6" height="30" rx="3" fill="#fff" opacity="0.55" stroke="none"/>`
  + eclat(80, 14, 6) + eclat(88, 30, 4),
  degrade('f', '#ffc2e0', '#e05ab8') + degrade('o', '#fff08a', OR_FONCE));

const trophee = () => svg(
  boudin('M26 24 C10 22 10 46 30 46', OR, 5) + boudin('M70 24 C86 22 86 46 66 46', OR, 5)
  + `<path d="M24 12 L72 12 L72 28 C72 46 62 58 48 58 C34 58 24 46 24 28Z" fill="url(#o)"/>`
  + `<rect x="42" y="57" width="12" height="12" fill="${OR_FONCE}"/>`
  + `<rect x="30" y="68" width="36" height="8" rx="2" fill="url(#o)"/>`
  + `<rect x="24" y="76" width="48" height="14" rx="3" fill="#5a3e8a"/><rect x="38" y="80" width="20" height="6" rx="1" fill="${OR}" stroke="none"/>`
  + etoile(48, 32, 10, '#fff3b0', 'stroke-width="2"')
  + `<path d="M30 18 L32 34" fill="none" stroke="#fff" stroke-width="4" opacity="0.6"/>`,
  degrade('o', '#fff08a', OR_FONCE, 1, 0));

function cremeGlacee() {
  // Waffle lines parallel to the cone's sides, from the rim down to the opposite side.
  let quadrillage = '';
  for (const t of [0.3, 0.55, 0.8]) {
    quadrillage += `<path d="M${28 + 40 * t} 54 L${28 + 20 * t} ${54 + 40 * t}" fill="none" stroke-width="1.8" stroke="#b3702c"/>`;
    quadrillage += `<path d="M${68 - 40 * t} 54 L${68 - 20 * t} ${54 + 40 * t}" fill="none" stroke-width="1.8" stroke="#b3702c"/>`;
  }
  return svg(
    `<path d="M28 54 L68 54 L48 94Z" fill="#eab065"/>` + quadrillage
    + `<circle cx="48" cy="30" r="17" fill="#8af0c8"/>`
    + `<path d="M24 56 C18 44 30 36 48 36 C66 36 78 44 72 56 C68 60 64 55 60 60 C56 64 52 56 48 60 C44 64 40 56 36 60 C32 64 28 58 24 56Z" fill="#ff9ec4"/>`
    + boudin('M52 12 C52 6 56 2 60 2', '#3ea85a', 2) + `<circle cx="51" cy="14" r="6" fill="${ROUGE}"/>`
    + reflet(36, 44, 5, 3) + reflet(40, 24, 4, 2.5));
}

const jetPrive = () => svg(
  `<path d="M8 88 L26 70 M16 92 L30 78 M4 78 L20 64" fill="none" stroke="#7bfffa" stroke-width="3" opacity="0.8"/>`
  + `<g transform="rotate(45 50 46)">`
  + silhouette(`<path d="M50 4 C55 8 56 16 56 24 L56 70 C56 78 54 84 50 90 C46 84 44 78 44 70 L44 24 C44 16 45 8 50 4Z" fill="#f4f6fb"/>`
    + `<path d="M44 40 L10 60 L10 67 L44 56Z M56 40 L90 60 L90 67 L56 56Z" fill="#dfe5f1"/>`
    + `<path d="M45 76 L32 86 L32 91 L46 87Z M55 76 L68 86 L68 91 L54 87Z" fill="#dfe5f1"/>`)
  + `<path d="M46.5 16 C47 11 53 11 53.5 16 L53.5 20 L46.5 20Z" fill="#3d8bff"/>`
  + `<path d="M10 60 L10 67 L16 65 L16 57Z M90 60 L90 67 L84 65 L84 57Z" fill="${ROSE}" stroke="none"/>`
  + `<path d="M50 26 L50 66" fill="none" stroke="#25f4ee" stroke-width="2.5"/></g>`);

function gantDeBoxe(id, fonce) {
  return `<path d="M30 62 C20 56 16 40 20 28 C24 14 38 8 52 10 C66 12 74 24 72 40 C71 52 66 60 60 64Z" fill="url(#${id})"/>`
    + `<path d="M26 34 C14 34 10 48 16 56 C20 62 30 64 38 62 L38 52 C32 50 30 44 30 40Z" fill="url(#${id})"/>`
    + `<path d="M44 24 C48 20 56 20 60 24" fill="none" stroke-width="2"/>`
    + `<rect x="28" y="60" width="38" height="28" rx="5" fill="${fonce}"/><rect x="28" y="66" width="38" height="8" fill="#fff"/>`
    + reflet(40, 20, 8, 4, -20, 0.5);
}

const gantsDeBoxeDores = () => svg(
  `<g transform="rotate(-14 48 50)">${gantDeBoxe('o', OR_FONCE)}</g>` + eclat(82, 14, 8) + eclat(14, 70, 6) + eclat(86, 74, 5),
  degrade('o', '#fff08a', OR_FONCE, 1, 1));

const gantsDeBoxe = () => svg(
  `<g transform="translate(-8 10) rotate(-18 48 50) scale(0.78)" stroke-width="3.2">${gantDeBoxe('r', '#a8172f')}</g>`
  + `<g transform="translate(34 4) rotate(16 48 50) scale(0.78)" stroke-width="3.2">${gantDeBoxe('r', '#a8172f')}</g>`,
  degrade('r', '#ff6b7f', '#d31f3f', 1, 1));

function donut() {
  let glacage = '';
  for (let i = 0; i <= 48; i++) {
    const a = (i / 48) * Math.PI * 2;
    const r = 31 + 2.5 * Math.sin(a * 9);
    glacage += `${i ? 'L' : 'M'}${(48 + Math.cos(a) * r).toFixed(1)} ${(48 + Math.sin(a) * r).toFixed(1)}`;
  }
  const trou = 'M48 36 A12 12 0 1 0 48.01 36Z';
  const vermicelles = [[30, 30, 20, '#25f4ee'], [60, 24, -30, '#fff'], [70, 46, 70, '#ffd24a'], [64, 68, 10, '#25f4ee'], [40, 72, -50, '#fff'],
    [24, 54, 80, '#a854f7'], [48, 24, 0, '#a854f7'], [74, 34, 40, '#fff'], [30, 66, 30, '#ffd24a'], [54, 76, -10, '#a854f7']];
  return svg(
    `<path d="M48 8 A40 40 0 1 0 48.01 8Z ${trou}" fill="#d9924a" fill-rule="evenodd"/>`
    + `<path d="${glacage}Z ${trou}" fill="#ff8fc0" fill-rule="evenodd"/>`
    + vermicelles.map(([x, y, a, c]) => `<rect x="${x - 4}" y="${y - 1.5}" width="8" height="3" rx="1.5" fill="${c}" transform="rotate(${a} ${x} ${y})" stroke="none"/>`).join('')
    + reflet(28, 26, 8, 4));
}

function texteGG(y, taille, remplissage) {
  return `<text x="48" y="${y}" text-anchor="middle" font-family="Unbounded" font-weight="900" font-size="${taille}" textLength="86" lengthAdjust="spacingAndGlyphs" `
    + `fill="${remplissage}" stroke-width="7" paint-order="stroke">GG</text>`;
}

const gg = () => svg(texteGG(66, 46, 'url(#g)') + eclat(86, 18, 6) + eclat(10, 80, 5), degrade('g', '#7bfffa', '#3d8bff'));

const superGG = () => svg(
  texteGG(78, 46, 'url(#o)')
  + `<path d="M14 16 L82 16 L76 26 L82 36 L14 36 L20 26Z" fill="${ROUGE}"/>`
  + `<text x="48" y="31.5" text-anchor="middle" font-family="Unbounded" font-weight="800" font-size="12" fill="#fff" stroke="none" letter-spacing="1">SUPER</text>`
  + etoile(88, 48, 7, OR, 'stroke-width="2"') + etoile(8, 48, 6, OR, 'stroke-width="2"'),
  degrade('o', '#fff08a', OR_FONCE));

const voitureDeSport = () => svg(
  `<path d="M4 56 L16 54 L16 62Z" fill="${ROUGE}"/>`
  + `<path d="M6 64 C6 56 12 52 22 50 L36 48 C44 40 52 36 62 36 C70 36 76 42 82 48 C88 50 92 54 92 60 L92 66 C92 68 90 70 88 70 L10 70 C8 70 6 68 6 64Z" fill="url(#r)"/>`
  + `<path d="M40 48 C46 42 52 40 60 40 L62 48Z" fill="#27304a"/><path d="M66 40 C71 41 75 44 78 48 L66 48Z" fill="#27304a"/>`
  + `<path d="M14 58 L86 58" fill="none" stroke="#fff" stroke-width="3" opacity="0.85"/>`
  + `<path d="M86 54 L91 55" fill="none" stroke="#ffe27a" stroke-width="4"/>`
  + `<circle cx="26" cy="70" r="11" fill="#2a2f3d"/><circle cx="72" cy="70" r="11" fill="#2a2f3d"/>`
  + `<circle cx="26" cy="70" r="5" fill="#cfd6e6" stroke-width="1.5"/><circle cx="72" cy="70" r="5" fill="#cfd6e6" stroke-width="1.5"/>`
  + `<path d="M0 80 L20 80 M2 86 L14 86" fill="none" stroke="#7bfffa" stroke-width="2.5" opacity="0.8"/>`,
  degrade('r', '#ff6b7f', '#d31f3f'));

const petiteCouronne = () => svg(
  `<path d="M16 72 L12 34 L32 50 L48 20 L64 50 L84 34 L80 72Z" fill="url(#o)"/>`
  + `<rect x="14" y="66" width="68" height="14" rx="3" fill="url(#o)"/>`
  + `<circle cx="12" cy="32" r="5" fill="#fff3b0"/><circle cx="48" cy="18" r="6" fill="#fff3b0"/><circle cx="84" cy="32" r="5" fill="#fff3b0"/>`
  + `<circle cx="48" cy="73" r="5" fill="${ROUGE}"/><circle cx="28" cy="73" r="3.5" fill="#3d8bff"/><circle cx="68" cy="73" r="3.5" fill="#3d8bff"/>`
  + `<path d="M48 44 L53 52 L48 60 L43 52Z" fill="#25f4ee" stroke-width="2"/>`
  + eclat(84, 12, 6) + eclat(12, 86, 5),
  degrade('o', '#fff08a', OR_FONCE));

const casquette = () => svg(
  `<path d="M56 62 C70 56 90 58 94 66 C88 74 70 74 58 70Z" fill="#2a62c9"/>`
  + `<path d="M10 66 C8 40 24 22 46 22 C66 22 80 38 80 62 C64 60 30 64 10 66Z" fill="url(#b)"/>`
  + `<path d="M46 23 C40 34 38 48 40 64 M46 23 C56 34 62 46 64 61" fill="none" stroke-width="2"/>`
  + `<ellipse cx="46" cy="21" rx="6" ry="3" fill="#2a62c9"/>`
  + etoile(60, 44, 7, '#fff', 'stroke-width="1.5"')
  + reflet(26, 38, 7, 4, -50, 0.4),
  degrade('b', '#6fb1ff', '#3d6fe0'));

function autorouteCoucherDeSoleil() {
  let rayures = '';
  for (const [y, h] of [[46, 2], [51, 3], [56, 4]]) rayures += `<rect x="20" y="${y}" width="56" height="${h}" fill="#ff5f8a" stroke="none"/>`;
  return svg(
    `<g clip-path="url(#cadre)"><rect width="96" height="96" fill="url(#ciel)" stroke="none"/>`
    + `<circle cx="48" cy="54" r="24" fill="url(#soleil)" stroke="none"/>${rayures}`
    + `<path d="M0 62 L14 50 L26 58 L38 48 L48 60 L60 46 L74 56 L86 48 L96 56 L96 62Z" fill="#5b2a86" stroke="none"/>`
    + `<rect x="0" y="60" width="96" height="36" fill="#241540" stroke="none"/>`
    + `<path d="M45 60 L51 60 L84 96 L12 96Z" fill="#3a3458" stroke="none"/>`
    + `<path d="M48 62 L48 66 M48 72 L48 78 M48 84 L48 94" fill="none" stroke="#ffd24a" stroke-width="2.5"/>`
    + `<path d="M45 60 L12 96 M51 60 L84 96" fill="none" stroke="#ff7ab0" stroke-width="1.5"/>`
    + `<circle cx="20" cy="14" r="1.2" fill="#fff" stroke="none"/><circle cx="76" cy="10" r="1.2" fill="#fff" stroke="none"/><circle cx="86" cy="24" r="1" fill="#fff" stroke="none"/></g>`
    + `<rect x="2" y="2" width="92" height="92" rx="20" fill="none"/>`,
    `<clipPath id="cadre"><rect x="2" y="2" width="92" height="92" rx="20"/></clipPath>`
    + degrade('ciel', '#2b1055', '#ff6f61') + degrade('soleil', '#fff08a', '#ff8a1f'));
}

function chapeauEtMoustache() {
  return svg(
    `<ellipse cx="48" cy="46" rx="34" ry="7" fill="#5a4d7a"/>`
    + `<path d="M28 44 L30 10 C30 7 32 6 35 6 L61 6 C64 6 66 7 66 10 L68 44Z" fill="url(#h)"/>`
    + `<path d="M29 32 L67 32 L68 42 L28 42Z" fill="${ROUGE}"/>`
    + `<rect x="36" y="10" width="5" height="20" rx="2.5" fill="#fff" opacity="0.35" stroke="none"/>`
    + `<path d="M48 66 C42 58 32 58 26 64 C22 69 14 70 10 62 C8 74 20 82 30 78 C38 75 44 72 48 72 C52 72 58 75 66 78 C76 82 88 74 86 62 C82 70 74 69 70 64 C64 58 54 58 48 66Z" fill="#9a6438"/>`,
    degrade('h', '#6e5f99', '#3a3155'));
}

function pluieDeMeteorites() {
  const meteore = (x, y, r, l) => {
    const k = r * 0.707;
    return `<path d="M${x - k} ${y - k} L${x + l} ${y - l} L${x + k} ${y + k}Z" fill="url(#q)" stroke="none"/>`
      + `<circle cx="${x}" cy="${y}" r="${r + 2.5}" fill="#ff8a1f" stroke="none" opacity="0.8"/>`
      + `<circle cx="${x}" cy="${y}" r="${r}" fill="#8a6a5a"/>`
      + `<circle cx="${x - r * 0.3}" cy="${y + r * 0.2}" r="${r * 0.25}" fill="#6a4e44" stroke="none"/><circle cx="${x + r * 0.35}" cy="${y - r * 0.3}" r="${r * 0.18}" fill="#6a4e44" stroke="none"/>`;
  };
  return svg(
    meteore(70, 30, 7, 22) + meteore(22, 30, 6, 18) + meteore(38, 66, 13, 40)
    + eclat(84, 70, 5, '#fff') + eclat(12, 60, 4, '#fff') + eclat(60, 88, 4, '#fff'),
    `<linearGradient id="q" x1="0" y1="1" x2="1" y2="0"><stop offset="0.1" stop-color="#ffe27a"/><stop offset="0.5" stop-color="#ff5a1f" stop-opacity="0.8"/><stop offset="1" stop-color="#ff2d6b" stop-opacity="0"/></linearGradient>`);
}

function manette(corps, ombre) {
  return svg(
    `<path d="M20 30 C28 24 68 24 76 30 C86 38 92 62 88 72 C84 80 76 78 70 70 L64 62 L32 62 L26 70 C20 78 12 80 8 72 C4 62 10 38 20 30Z" fill="url(#m)"/>`
    + `<path d="M24 38 h6 v-6 h6 v6 h6 v6 h-6 v6 h-6 v-6 h-6Z" fill="#2a2f3d" stroke-width="2"/>`
    + `<circle cx="66" cy="34" r="4.5" fill="#3ee07a" stroke-width="2"/><circle cx="74" cy="42" r="4.5" fill="${ROUGE}" stroke-width="2"/>`
    + `<circle cx="58" cy="42" r="4.5" fill="#3d8bff" stroke-width="2"/><circle cx="66" cy="50" r="4.5" fill="${OR}" stroke-width="2"/>`
    + `<circle cx="38" cy="54" r="5" fill="${ombre}" stroke-width="2"/><circle cx="56" cy="56" r="5" fill="${ombre}" stroke-width="2"/>`,
    degrade('m', corps, ombre));
}

function pistolet(corps, ombre, projectiles) {
  return svg(
    projectiles
    + `<path d="M14 40 C14 32 18 30 24 30 L66 30 L66 48 L46 48 L40 78 C39 82 36 84 32 84 L22 84 C17 84 15 80 16 76 L22 48 C17 48 14 45 14 40Z" fill="url(#p)"/>`
    + `<rect x="64" y="33" width="12" height="12" rx="2" fill="${ombre}"/>`
    + `<path d="M40 48 C40 58 46 60 50 56" fill="none" stroke-width="3"/>`
    + `<rect x="22" y="35" width="36" height="4" rx="2" fill="#fff" opacity="0.5" stroke="none"/>`,
    degrade('p', corps, ombre));
}

const pistoletAGemmes = () => {
  const gemme = (x, y, r, c) => `<path d="M${x - r} ${y - r * 0.3} L${x - r * 0.5} ${y - r} L${x + r * 0.5} ${y - r} L${x + r} ${y - r * 0.3} L${x} ${y + r}Z" fill="${c}"/>`
    + `<path d="M${x - r * 0.5} ${y - r * 0.6} L${x} ${y - r * 0.6}" stroke="#fff" stroke-width="2"/>`;
  return pistolet('#c08bff', '#6a3fd0', gemme(84, 22, 9, '#25f4ee') + gemme(70, 10, 6, '#ff5c9a') + gemme(88, 52, 6, '#3ee07a'));
};

const pistoletAArgent = () => {
  const billet = (x, y, a) => `<g transform="rotate(${a} ${x} ${y})"><rect x="${x - 13}" y="${y - 7}" width="26" height="14" rx="2" fill="#9ff0a8"/>`
    + `<circle cx="${x}" cy="${y}" r="3.5" fill="none" stroke="#2f8a45" stroke-width="2"/></g>`;
  return pistolet('#5de08a', '#1f9a55', billet(80, 14, -20) + billet(84, 56, 20) + billet(62, 10, 10));
};

const mentionSpeciale = () => svg(
  `<path d="M36 56 L24 92 L34 86 L40 94 L50 58Z" fill="#3d8bff"/><path d="M60 56 L72 92 L62 86 L56 94 L46 58Z" fill="#2a62c9"/>`
  + `<path d="${etoileD(48, 38, 34, 28, 16)}" fill="url(#o)"/>`
  + `<circle cx="48" cy="38" r="21" fill="#3d8bff"/><circle cx="48" cy="38" r="16" fill="none" stroke="#fff" stroke-width="1.5" stroke-dasharray="3 2"/>`
  + etoile(48, 38, 12, '#fff3b0', 'stroke-width="2"'),
  degrade('o', '#fff08a', OR_FONCE));

const missile = () => svg(
  `<g transform="rotate(-38 48 50)">`
  + `<path d="M20 39 L0 50 L20 61Z" fill="#ffb020" stroke="none"/><path d="M20 43 L8 50 L20 57Z" fill="#fff3b0" stroke="none"/>`
  + `<path d="M24 38 L10 20 L40 38Z M24 62 L10 80 L40 62Z" fill="${ROUGE}"/>`
  + `<rect x="18" y="37" width="50" height="26" rx="4" fill="url(#m)"/>`
  + `<path d="M66 37 C82 37 90 44 96 50 C90 56 82 63 66 63Z" fill="${ROUGE}"/>`
  + `<rect x="40" y="37" width="7" height="26" fill="${ROUGE}"/>`
  + `<path d="M24 43 L62 43" fill="none" stroke="#fff" stroke-width="3" opacity="0.7"/></g>`,
  degrade('m', '#f4f6fb', '#aab4c8'));

// ---------- animals and characters ----------

const corgi = () => svg(
  `<path d="M22 44 L16 8 L44 30Z" fill="#f0993f"/><path d="M74 44 L80 8 L52 30Z" fill="#f0993f"/>`
  + `<path d="M24 36 L21 16 L36 30Z M72 36 L75 16 L60 30Z" fill="#ffb8c8" stroke="none"/>`
  + `<ellipse cx="48" cy="54" rx="32" ry="28" fill="url(#c)"/>`
  + `<path d="M48 30 C44 40 40 46 30 56 C28 72 38 82 48 82 C58 82 68 72 66 56 C56 46 52 40 48 30Z" fill="#fff" stroke="none"/>`
  + `<ellipse cx="48" cy="54" rx="32" ry="28" fill="none"/>`
  + `<circle cx="34" cy="50" r="4.5" fill="${TRAIT}"/><circle cx="62" cy="50" r="4.5" fill="${TRAIT}"/>`
  + `<circle cx="35.5" cy="48.5" r="1.5" fill="#fff" stroke="none"/><circle cx="63.5" cy="48.5" r="1.5" fill="#fff" stroke="none"/>`
  + `<path d="M48 70 C48 80 58 80 56 72" fill="#ff6b8a"/>`
  + `<path d="M40 68 C44 72 48 70 48 66 C48 70 52 72 56 68" fill="none" stroke-width="2"/>`
  + `<ellipse cx="48" cy="62" rx="6" ry="4.5" fill="${TRAIT}"/>`,
  degrade('c', '#ffb35c', '#e8832f'));

const chaton = () => svg(
  `<path d="M18 46 L20 10 L46 32Z" fill="#ffa94d"/><path d="M78 46 L76 10 L50 32Z" fill="#ffa94d"/>`
  + `<path d="M22 38 L23 18 L38 32Z M74 38 L73 18 L58 32Z" fill="#ffb8c8" stroke="none"/>`
  + `<ellipse cx="48" cy="56" rx="34" ry="28" fill="url(#c)"/>`
  + `<path d="M42 30 L44 40 M48 29 L48 40 M54 30 L52 40" fill="none" stroke="#d9731f" stroke-width="3.5"/>`
  + `<ellipse cx="48" cy="70" rx="14" ry="10" fill="#fff3e6" stroke="none"/>`
  + `<ellipse cx="34" cy="54" rx="6.5" ry="8" fill="${TRAIT}"/><ellipse cx="62" cy="54" rx="6.5" ry="8" fill="${TRAIT}"/>`
  + `<circle cx="36" cy="51" r="2.5" fill="#fff" stroke="none"/><circle cx="64" cy="51" r="2.5" fill="#fff" stroke="none"/>`
  + `<path d="M44 64 L52 64 L48 69Z" fill="#ff7a9c" stroke-width="1.5"/>`
  + `<path d="M42 72 C44 76 48 75 48 69 C48 75 52 76 54 72" fill="none" stroke-width="2"/>`
  + `<path d="M8 62 L26 64 M8 72 L26 70 M88 62 L70 64 M88 72 L70 70" fill="none" stroke-width="1.8"/>`,
  degrade('c', '#ffbb66', '#f08a2e'));

function girafeTete() {
  const taches = [[36, 32, 4], [60, 30, 3.5], [30, 50, 3], [66, 48, 3.5], [44, 82, 4], [54, 90, 3]];
  return svg(
    `<path d="M38 70 L36 96 L60 96 L58 70Z" fill="#ffc94a"/>`
    + boudin('M36 22 L34 8', '#e8a33a', 4) + boudin('M60 22 L62 8', '#e8a33a', 4)
    + `<circle cx="34" cy="7" r="4.5" fill="#a0612a"/><circle cx="62" cy="7" r="4.5" fill="#a0612a"/>`
    + `<ellipse cx="18" cy="34" rx="10" ry="5" transform="rotate(20 18 34)" fill="#ffc94a"/><ellipse cx="78" cy="34" rx="10" ry="5" transform="rotate(-20 78 34)" fill="#ffc94a"/>`
    + `<path d="M28 40 C26 24 36 16 48 16 C60 16 70 24 68 40 L66 60 C66 72 58 78 48 78 C38 78 30 72 30 60Z" fill="url(#g)"/>`
    + taches.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#c97a2a" stroke="none"/>`).join('')
    + `<ellipse cx="48" cy="66" rx="16" ry="12" fill="#f4dcae"/>`
    + `<circle cx="42" cy="64" r="2" fill="${TRAIT}" stroke="none"/><circle cx="54" cy="64" r="2" fill="${TRAIT}" stroke="none"/>`
    + `<circle cx="38" cy="42" r="5" fill="${TRAIT}"/><circle cx="58" cy="42" r="5" fill="${TRAIT}"/>`
    + `<circle cx="39.5" cy="40.5" r="1.8" fill="#fff" stroke="none"/><circle cx="59.5" cy="40.5" r="1.8" fill="#fff" stroke="none"/>`
    + `<path d="M48 86 L34 80 L34 94Z M48 86 L62 80 L62 94Z" fill="${ROUGE}"/><circle cx="48" cy="87" r="3.5" fill="${ROUGE}"/>`,
    degrade('g', '#ffd86a', '#f2b23a'));
}

function girafe() {
  const taches = [[36, 56, 4], [48, 62, 3.5], [28, 64, 3], [60, 44, 3], [64, 32, 2.5], [42, 68, 2.5]];
  return svg(
    boudin('M22 60 L14 76', '#ffc94a', 3)
    + ['M28 66 L26 92', 'M36 68 L36 92', 'M52 68 L54 92', 'M60 64 L62 92'].map((d) => boudin(d, '#ffc94a', 6)).join('')
    + silhouette(`<ellipse cx="42" cy="60" rx="22" ry="12" fill="#ffc94a"/><path d="M52 54 L66 14 L76 18 L64 62Z" fill="#ffc94a"/>`
      + `<path d="M62 14 C62 8 70 6 78 8 L88 12 C92 14 92 20 88 22 L78 24 C70 26 62 22 62 14Z" fill="#ffc94a"/>`)
    + taches.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#c97a2a" stroke="none"/>`).join('')
    + boudin('M68 8 L66 2', '#e8a33a', 2.5) + `<circle cx="74" cy="14" r="2.2" fill="${TRAIT}" stroke="none"/>`
    + `<path d="M62 18 L56 22" fill="none" stroke-width="3"/>`
    + ['M26 92 h4', 'M36 92 h4', 'M54 92 h4', 'M62 92 h4'].map((d) => `<path d="${d}" stroke-width="4"/>`).join(''));
}

const elephante = () => svg(
  `<ellipse cx="20" cy="44" rx="17" ry="22" fill="#9aa8c8"/><ellipse cx="76" cy="44" rx="17" ry="22" fill="#9aa8c8"/>`
  + `<ellipse cx="20" cy="46" rx="10" ry="14" fill="#ffb8c8" stroke="none"/><ellipse cx="76" cy="46" rx="10" ry="14" fill="#ffb8c8" stroke="none"/>`
  + boudin('M48 56 C48 70 46 80 52 86 C56 90 62 88 62 84', '#aebadb', 12)
  + `<circle cx="48" cy="42" r="25" fill="url(#e)"/>`
  + `<path d="M44 62 C46 66 50 66 52 62" fill="#aebadb" stroke="none"/>`
  + `<circle cx="38" cy="42" r="4" fill="${TRAIT}"/><circle cx="58" cy="42" r="4" fill="${TRAIT}"/>`
  + `<circle cx="39" cy="41" r="1.4" fill="#fff" stroke="none"/><circle cx="59" cy="41" r="1.4" fill="#fff" stroke="none"/>`
  + `<ellipse cx="32" cy="52" rx="4" ry="2.5" fill="#ff9eb8" stroke="none"/><ellipse cx="64" cy="52" rx="4" ry="2.5" fill="#ff9eb8" stroke="none"/>`
  + `<path d="M56 20 L46 12 L46 26Z M56 20 L66 12 L66 26Z" fill="#ff5c9a"/><circle cx="56" cy="19" r="3.5" fill="#ff5c9a"/>`,
  degrade('e', '#c2cde6', '#94a3c6'));

const trompeDElephant = () => svg(
  `<circle cx="76" cy="16" r="4" fill="#7bc8ff"/><circle cx="86" cy="26" r="3" fill="#7bc8ff"/><circle cx="66" cy="8" r="3" fill="#7bc8ff"/><circle cx="88" cy="10" r="2.5" fill="#7bc8ff"/>`
  + boudin('M56 62 C66 60 70 46 72 34 C73 28 76 24 78 26', '#aebadb', 11)
  + `<circle cx="40" cy="56" r="26" fill="url(#e)"/>`
  + `<path d="M34 36 C16 34 10 54 14 66 C18 78 30 80 36 72 C32 60 36 46 34 36Z" fill="#8e9cc0"/>`
  + `<path d="M54 72 C58 78 64 78 68 74" fill="none" stroke="#fff" stroke-width="4"/>`
  + `<circle cx="52" cy="50" r="4" fill="${TRAIT}"/><circle cx="53" cy="49" r="1.4" fill="#fff" stroke="none"/>`,
  degrade('e', '#c2cde6', '#94a3c6'));

const ourson = () => svg(
  `<circle cx="22" cy="26" r="13" fill="#b9773e"/><circle cx="74" cy="26" r="13" fill="#b9773e"/>`
  + `<circle cx="22" cy="26" r="7" fill="#f2c28a" stroke="none"/><circle cx="74" cy="26" r="7" fill="#f2c28a" stroke="none"/>`
  + `<circle cx="48" cy="52" r="32" fill="url(#o)"/>`
  + `<ellipse cx="48" cy="64" rx="15" ry="12" fill="#f2d0a0"/>`
  + `<ellipse cx="48" cy="58" rx="6" ry="4.5" fill="${TRAIT}"/>`
  + `<path d="M48 62 L48 67 M42 68 C45 71 48 70 48 67 C48 70 51 71 54 68" fill="none" stroke-width="2"/>`
  + `<circle cx="36" cy="46" r="4.5" fill="${TRAIT}"/><circle cx="60" cy="46" r="4.5" fill="${TRAIT}"/>`
  + `<circle cx="37.5" cy="44.5" r="1.5" fill="#fff" stroke="none"/><circle cx="61.5" cy="44.5" r="1.5" fill="#fff" stroke="none"/>`
  + `<path d="M48 88 L36 80 L36 96Z M48 88 L60 80 L60 96Z" fill="${ROUGE}"/><circle cx="48" cy="88" r="4" fill="${ROUGE}"/>`,
  degrade('o', '#cf8c4e', '#a5652f'));

const lion = () => svg(
  `<path d="${etoileD(48, 50, 45, 34, 14)}" fill="url(#m)"/>`
  + `<circle cx="28" cy="30" r="7" fill="#ffcc55"/><circle cx="68" cy="30" r="7" fill="#ffcc55"/>`
  + `<circle cx="48" cy="52" r="25" fill="#ffcc55"/>`
  + `<ellipse cx="42" cy="64" rx="8" ry="6" fill="#fff3d6" stroke="none"/><ellipse cx="54" cy="64" rx="8" ry="6" fill="#fff3d6" stroke="none"/>`
  + `<path d="M42 56 L54 56 L48 63Z" fill="#7a3f22"/>`
  + `<path d="M48 63 L48 67 M42 70 C45 72 48 71 48 67 C48 71 51 72 54 70" fill="none" stroke-width="2"/>`
  + `<circle cx="38" cy="46" r="4" fill="${TRAIT}"/><circle cx="58" cy="46" r="4" fill="${TRAIT}"/>`
  + `<circle cx="39.3" cy="44.7" r="1.4" fill="#fff" stroke="none"/><circle cx="59.3" cy="44.7" r="1.4" fill="#fff" stroke="none"/>`,
  radial('m', '#ff9a2f', '#d9531f', 0.5, 0.5));

function pieuvre() {
  const bras = [
    'M28 54 C16 60 10 72 16 80 C20 86 28 82 24 76',
    'M36 58 C30 70 30 82 38 88 C42 90 46 86 42 82',
    'M46 58 C46 72 48 82 52 88',
    'M56 58 C58 70 64 80 72 84 C76 86 80 82 76 78',
    'M66 54 C76 58 84 68 82 76 C80 82 74 80 76 74',
  ];
  return svg(
    bras.map((d) => boudin(d, '#b76bff', 9)).join('')
    + `<path d="M18 48 C16 22 30 8 48 8 C66 8 80 22 78 48 C78 58 70 62 48 62 C26 62 18 58 18 48Z" fill="url(#p)"/>`
    + `<circle cx="36" cy="40" r="7" fill="#fff"/><circle cx="60" cy="40" r="7" fill="#fff"/>`
    + `<circle cx="37" cy="41" r="3.5" fill="${TRAIT}" stroke="none"/><circle cx="61" cy="41" r="3.5" fill="${TRAIT}" stroke="none"/>`
    + `<path d="M42 52 C45 55 51 55 54 52" fill="none" stroke-width="2"/>`
    + `<circle cx="60" cy="20" r="3" fill="#e0b8ff" stroke="none"/><circle cx="68" cy="28" r="2" fill="#e0b8ff" stroke="none"/>`
    + reflet(30, 22, 7, 4),
    degrade('p', '#d08cff', '#8f3fe0'));
}

const positivite = () => svg(
  `<path d="${etoileD(48, 48, 46, 32, 12)}" fill="#ffb020"/>`
  + `<circle cx="48" cy="48" r="27" fill="url(#s)"/>`
  + `<path d="M34 44 C36 38 42 38 44 44 M52 44 C54 38 60 38 62 44" fill="none" stroke-width="3"/>`
  + `<path d="M34 54 C38 66 58 66 62 54Z" fill="#ff6b6b"/>`
  + `<ellipse cx="30" cy="54" rx="4" ry="2.5" fill="#ff8a8a" stroke="none"/><ellipse cx="66" cy="54" rx="4" ry="2.5" fill="#ff8a8a" stroke="none"/>`,
  radial('s', '#fff3a0', '#ffc828'));

/** A fairy-tale giant; the tiny house and trees at his feet give the scale. */
function geant() {
  const sapin = (x, y, h) => `<path d="M${x} ${y - h} L${x + h * 0.4} ${y} L${x - h * 0.4} ${y}Z" fill="#3ea85a" stroke-width="1.8"/>`;
  const peau = '#f0b48a';
  return svg(
    boudin('M22 54 C14 64 14 74 16 82', peau, 10) + boudin('M74 54 C82 64 82 74 80 82', peau, 10)
    + `<circle cx="16" cy="84" r="7" fill="${peau}"/><circle cx="80" cy="84" r="7" fill="${peau}"/>`
    + `<path d="M20 96 L22 56 C22 46 32 42 48 42 C64 42 74 46 74 56 L76 96Z" fill="#3d8bff"/>`
    + `<path d="M21 70 L75 70" fill="none" stroke="#8a5a30" stroke-width="6"/><rect x="43" y="66" width="10" height="8" fill="${OR}" stroke-width="2"/>`
    + `<path d="M30 14 C30 2 66 2 66 14 L66 22 L30 22Z" fill="#7a4a26"/>`
    + `<circle cx="48" cy="24" r="16" fill="${peau}"/>`
    + `<path d="M32 26 C32 44 42 50 48 50 C54 50 64 44 64 26 C60 32 56 34 48 34 C40 34 36 32 32 26Z" fill="#8a5a30"/>`
    + `<path d="M30 16 C36 8 60 8 66 16 C60 12 36 12 30 16Z" fill="#7a4a26"/>`
    + `<circle cx="41" cy="22" r="2.5" fill="${TRAIT}" stroke="none"/><circle cx="55" cy="22" r="2.5" fill="${TRAIT}" stroke="none"/>`
    + `<ellipse cx="48" cy="29" rx="3.5" ry="2.5" fill="#e0966a" stroke="none"/>`
    + `<path d="M38 82 L38 94 L52 94 L52 82 L45 76Z" fill="#f4dcae" stroke-width="1.8"/><path d="M36 84 L45 74 L54 84" fill="${ROUGE}" stroke-width="1.8"/>`
    + sapin(28, 94, 12) + sapin(62, 94, 14) + sapin(70, 94, 9));
}

function famille() {
  const personne = (x, tete, corps, r, h) => `<circle cx="${x}" cy="${96 - h - r}" r="${r}" fill="${PEAU}"/>`
    + `<path d="M${x - r * 1.3} 96 L${x - r * 1.3} ${96 - h + r * 0.9} C${x - r * 1.3} ${96 - h} ${x - r * 0.6} ${96 - h + r * 0.1 - r * 0.6} ${x} ${96 - h - r * 0.4 + r * 0.6} C${x + r * 0.6} ${96 - h + r * 0.1 - r * 0.6} ${x + r * 1.3} ${96 - h} ${x + r * 1.3} ${96 - h + r * 0.9} L${x + r * 1.3} 96Z" fill="${corps}"/>`
    + `<path d="M${x - r} ${96 - h - r * 1.2} C${x - r} ${96 - h - r * 2.3} ${x + r} ${96 - h - r * 2.3} ${x + r} ${96 - h - r * 1.2} C${x + r * 0.3} ${96 - h - r * 1.6} ${x - r * 0.3} ${96 - h - r * 1.6} ${x - r} ${96 - h - r * 1.2}Z" fill="${tete}"/>`;
  return svg(
    personne(24, '#6b3f22', '#25c4ee', 11, 46) + personne(72, '#3a2616', ROSE, 11, 50) + personne(48, '#e8a33a', OR, 8.5, 30)
    + coeur(48, 18, 9, ROUGE) + reflet(45, 15, 2.5, 1.5));
}

const tofu = () => svg(
  `<path d="M22 30 L74 30 L86 40 L34 40Z" fill="#fffdf4"/>`
  + `<path d="M74 30 L86 40 L86 80 L74 72Z" fill="#e6d4ad"/>`
  + `<rect x="10" y="40" width="76" height="46" rx="6" fill="url(#t)"/>`
  + `<path d="M10 46 C10 42 12 40 16 40 L22 30" fill="none"/>`
  + `<circle cx="34" cy="58" r="4" fill="${TRAIT}"/><circle cx="62" cy="58" r="4" fill="${TRAIT}"/>`
  + `<circle cx="35.2" cy="56.8" r="1.3" fill="#fff" stroke="none"/><circle cx="63.2" cy="56.8" r="1.3" fill="#fff" stroke="none"/>`
  + `<ellipse cx="26" cy="66" rx="5" ry="3" fill="#ffb0b8" stroke="none"/><ellipse cx="70" cy="66" rx="5" ry="3" fill="#ffb0b8" stroke="none"/>`
  + `<path d="M43 64 C45 68 51 68 53 64" fill="none" stroke-width="2"/>`,
  degrade('t', '#fffaf0', '#f0e2c2'));

/** Stargazing: one telescope under a starry corner; the five ids vary the tube's colour. */
function observationDEtoiles(clair, fonce) {
  return svg(
    etoile(78, 16, 11, OR, 'stroke-width="2"') + eclat(54, 10, 5, '#fff') + eclat(88, 40, 4, '#fff') + eclat(30, 14, 4, '#fff')
    + `<path d="M46 60 L30 92 M46 60 L62 92 M46 60 L46 92" fill="none" stroke-width="6"/>`
    + `<path d="M46 60 L30 92 M46 60 L62 92 M46 60 L46 92" fill="none" stroke="#8a94ad" stroke-width="3"/>`
    + `<g transform="rotate(-35 46 56)">`
    + `<rect x="12" y="50" width="10" height="10" rx="2" fill="#5a6178"/>`
    + `<rect x="20" y="47" width="50" height="16" rx="4" fill="url(#t)"/>`
    + `<rect x="66" y="43" width="10" height="24" rx="3" fill="${fonce}"/>`
    + `<rect x="26" y="50" width="36" height="3.5" rx="1.75" fill="#fff" opacity="0.55" stroke="none"/></g>`
    + `<circle cx="46" cy="60" r="5" fill="#5a6178"/>`,
    degrade('t', clair, fonce));
}

function galaxie() {
  const bras = (decalage) => {
    const ext = [], int = [];
    for (let i = 0; i <= 40; i++) {
      const t = i / 40;
      const a = decalage + t * Math.PI * 2.2;
      const r = 5 + t * 38;
      const w = 9 * (1 - t) + 1.5;
      ext.push(`${(48 + Math.cos(a) * (r + w / 2)).toFixed(1)} ${(48 + Math.sin(a) * (r + w / 2)).toFixed(1)}`);
      int.push(`${(48 + Math.cos(a) * (r - w / 2)).toFixed(1)} ${(48 + Math.sin(a) * (r - w / 2)).toFixed(1)}`);
    }
    return `M${ext.join(' L')} L${int.reverse().join(' L')}Z`;
  };
  const points = [[20, 30, 1.6], [74, 22, 1.3], [80, 64, 1.6], [26, 74, 1.3], [60, 84, 1.2], [12, 52, 1], [88, 44, 1]];
  return svg(
    `<circle cx="48" cy="48" r="44" fill="url(#halo)" stroke="none"/>`
    + `<path d="${bras(0)}" fill="url(#b1)" stroke-width="1.8"/><path d="${bras(Math.PI)}" fill="url(#b2)" stroke-width="1.8"/>`
    + `<circle cx="48" cy="48" r="11" fill="url(#coeur)" stroke="none"/>`
    + points.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#fff" stroke="none"/>`).join('')
    + eclat(66, 40, 5, '#fff') + eclat(34, 58, 4, '#fff'),
    `<radialGradient id="halo"><stop offset="0" stop-color="#a854f7" stop-opacity="0.75"/><stop offset="1" stop-color="#3d1a7a" stop-opacity="0"/></radialGradient>`
    + `<radialGradient id="coeur"><stop offset="0" stop-color="#fff"/><stop offset="0.5" stop-color="#fff3b0"/><stop offset="1" stop-color="#ffd24a" stop-opacity="0"/></radialGradient>`
    + degrade('b1', '#ff7ab0', '#a854f7', 1, 1) + degrade('b2', '#25f4ee', '#7c4dff', 1, 1));
}

const sushi = () => svg(
  `<path d="M16 40 L16 66 A32 13 0 0 0 80 66 L80 40Z" fill="#2f5a3d"/>`
  + `<ellipse cx="48" cy="40" rx="32" ry="13" fill="#2f5a3d"/>`
  + `<ellipse cx="48" cy="40" rx="27" ry="10" fill="#fdfdf8"/>`
  + `<ellipse cx="44" cy="40" rx="10" ry="4.5" fill="#ff8a5c"/><ellipse cx="58" cy="39" rx="5" ry="3" fill="#7ed957"/>`
  + `<path d="M22 56 L22 70 M74 56 L74 70" fill="none" stroke="#4f8a5f" stroke-width="3" opacity="0.8"/>`
  + `<path d="M8 20 L90 6" fill="none" stroke-width="7"/><path d="M8 20 L90 6" fill="none" stroke="#d99b55" stroke-width="4"/>`
  + `<path d="M8 30 L90 22" fill="none" stroke-width="7"/><path d="M8 30 L90 22" fill="none" stroke="#d99b55" stroke-width="4"/>`
  + `<path d="M8 84 C30 92 66 92 88 84" fill="none" stroke="#7bfffa" stroke-width="2.5" opacity="0.7"/>`);

const capybara = () => svg(
  `<ellipse cx="36" cy="66" rx="30" ry="22" fill="#a8703e"/>`
  + `<path d="M26 86 L26 94 M46 86 L46 94" fill="none" stroke-width="7"/><path d="M26 86 L26 93 M46 86 L46 93" fill="none" stroke="#8a5a30" stroke-width="4"/>`
  + `<path d="M30 40 C30 30 40 24 54 26 L74 30 C84 32 88 40 88 48 C88 56 82 60 74 60 L46 62 C36 62 30 54 30 46Z" fill="url(#c)"/>`
  + `<ellipse cx="42" cy="28" rx="5" ry="4" fill="#8a5a30"/>`
  + `<path d="M56 40 C58 42 62 42 64 40" fill="none" stroke-width="2.5"/>`
  + `<ellipse cx="82" cy="42" rx="2.5" ry="3.5" fill="${TRAIT}" stroke="none"/>`
  + `<path d="M76 52 C80 54 84 54 86 52" fill="none" stroke-width="2"/>`
  + `<circle cx="56" cy="16" r="10" fill="#ff9a2f"/><path d="M56 6 C58 2 64 2 66 4 C64 8 60 8 56 6Z" fill="#4cc26a"/>`
  + reflet(52, 12, 3, 2),
  degrade('c', '#c48a52', '#9a6434'));

const etoileDeMer = () => svg(
  `<path d="${etoileD(48, 52, 42, 18, 5)}" fill="${TRAIT}" stroke-width="13"/>`
  + `<path d="${etoileD(48, 52, 42, 18, 5)}" fill="url(#e)" stroke="#ff8a5c" stroke-width="8"/>`
  + [[48, 24], [75, 44], [64, 74], [32, 74], [21, 44], [42, 40], [58, 44], [48, 62]].map(([x, y]) => `<circle cx="${x}" cy="${y}" r="2.2" fill="#ffd0b0" stroke="none"/>`).join('')
  + `<circle cx="42" cy="52" r="3.5" fill="${TRAIT}" stroke="none"/><circle cx="54" cy="52" r="3.5" fill="${TRAIT}" stroke="none"/>`
  + `<path d="M44 58 C46 61 50 61 52 58" fill="none" stroke-width="2"/>`,
  degrade('e', '#ffa070', '#ff6a3d'));

export const DESSINS = {
  5269: notes(),
  5487: coeurAvecLesDoigts(),
  5509: lunettesDeSoleil(),
  5586: coeurs(),
  5587: mineDOr(),
  5655: rose('#e8193c', '#a80f2a', '#ff5c74'),
  5658: parfum(),
  5712: trophee(),
  5757: cremeGlacee(),
  5767: jetPrive(),
  5853: gantsDeBoxeDores(),
  5879: donut(),
  5924: coeurDansLesMains('#e3163d', '#ff5c7a'),
  6007: gantsDeBoxe(),
  6064: gg(),
  6089: voitureDeSport(),
  6097: petiteCouronne(),
  6104: casquette(),
  6203: autorouteCoucherDeSoleil(),
  6267: corgi(),
  6427: chapeauEtMoustache(),
  6563: pluieDeMeteorites(),
  6581: manette('#9a7bff', '#5b3fd0'),
  6646: chaton(),
  6842: girafeTete(),
  6845: elephante(),
  6968: coeurDansLesMains('#e0307a', '#ff8fc0'),
  7122: pistoletAGemmes(),
  7168: pistoletAArgent(),
  7264: ourson(),
  7569: manette('#f4f6fb', '#a9b3c9'),
  7934: envoieUnCoeur(),
  7985: lion(),
  8259: amourEnSignes(),
  8260: trompeDElephant(),
  8343: coeurDansLesMains('#b02ae0', '#e07bff'),
  8417: pieuvre(),
  8600: positivite(),
  8913: rose('#ff6fa5', '#c83a78', '#ffb0cf'),
  9087: coeurDeFlamme(),
  9149: geant(),
  9575: famille(),
  9947: collierDAmitie(),
  10604: tofu(),
  10825: observationDEtoiles('#7bfffa', '#1aa8c8'),
  11046: galaxie(),
  11476: girafe(),
  12590: observationDEtoiles('#d6a8ff', '#7c4dff'),
  12594: observationDEtoiles('#ffa3c8', '#e0306f'),
  12612: observationDEtoiles('#fff08a', '#e09a1a'),
  12615: observationDEtoiles('#a8c8ff', '#3d6fe0'),
  12988: superGG(),
  14115: fleursS(),
  16736: sushi(),
  17490: capybara(),
  19445: mentionSpeciale(),
  973040: etoileDeMer(),
  1035742: missile(),
};
