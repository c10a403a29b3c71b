import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { ImageJeu } from './ImageJeu';

type Options = { paresseuse?: boolean; decodageAsync?: boolean };
const CAS: [string, Options][] = [
  ['a card picture, lazy', { paresseuse: true }],
  ['a picture shown at once', {}],
  ['a gallery picture, lazy and decoded aside', { paresseuse: true, decodageAsync: true }],
];

describe('ImageJeu', () => {
  it.each(CAS)('%s: sizes before srcset before src, loading before both', (_, options) => {
    const { container } = render(<ImageJeu src="/jeux/kestrad-1.jpg" largeur="540px" reduite={640} {...options} />);
    const img = container.querySelector('img')!;
    // The element keeps its attributes in the order they were first set, which is the order in which
    // the web view saw them and chose what to fetch.
    const ordre = img.getAttributeNames();
    expect(ordre.indexOf('sizes')).toBeGreaterThanOrEqual(0);
    expect(ordre.indexOf('sizes')).toBeLessThan(ordre.indexOf('srcset'));
    expect(ordre.indexOf('srcset')).toBeLessThan(ordre.indexOf('src'));
    if (options.paresseuse) expect(ordre.indexOf('loading')).toBeLessThan(ordre.indexOf('srcset'));
    else expect(img.hasAttribute('loading')).toBe(false);
  });

  it('names the reduced copy, offers every width and the shown width', () => {
    const { container } = render(<ImageJeu src="/jeux/bromli-2.webp" largeur="210px" reduite={320} />);
    const img = container.querySelector('img')!;
    expect(img.getAttribute('src')).toBe('/jeux/bromli-2-320.webp');
    expect(img.getAttribute('srcset')).toBe('/jeux/bromli-2-320.webp 320w, /jeux/bromli-2-640.webp 640w, /jeux/bromli-2.webp 1280w');
    expect(img.getAttribute('sizes')).toBe('210px');
    expect(img.getAttribute('alt')).toBe('');
  });
});
