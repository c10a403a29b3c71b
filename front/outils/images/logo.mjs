// The launcher's mark: a V cut from two neon blades (rose and cyan) on a dark tile, with a spark.
export const LOGO = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">
  <defs>
    <linearGradient id="fond" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#1a1d2b"/><stop offset="1" stop-color="#0b0c12"/></linearGradient>
    <linearGradient id="rose" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff5c8d"/><stop offset="1" stop-color="#ff2d6b"/></linearGradient>
    <linearGradient id="cyan" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7bfffa"/><stop offset="1" stop-color="#25f4ee"/></linearGradient>
  </defs>
  <rect x="2" y="2" width="60" height="60" rx="16" fill="url(#fond)"/>
  <rect x="2.75" y="2.75" width="58.5" height="58.5" rx="15.25" fill="none" stroke="#ffffff" stroke-opacity="0.12" stroke-width="1.5"/>
  <path d="M12 15 H24 L34 44 L29.5 52 Z" fill="url(#rose)"/>
  <path d="M52 15 H40 L29.5 45 L34.5 52 Z" fill="url(#cyan)"/>
  <path d="M46 8 l1.6 4.4 l4.4 1.6 l-4.4 1.6 l-1.6 4.4 l-1.6 -4.4 l-4.4 -1.6 l4.4 -1.6 z" fill="#ffd24a"/>
</svg>
`;
