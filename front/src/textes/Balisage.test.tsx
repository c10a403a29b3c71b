import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { Balisage } from './Balisage';

const html = (texte: string) => render(<Balisage texte={texte} />).container.innerHTML;

describe('markup subset', () => {
  it.each([
    ['bold and code become elements', 'Les <b>aides</b> et <code>!spin</code>', 'Les <b>aides</b> et <code>!spin</code>'],
    ['&amp; becomes an ampersand', 'Tom &amp; Jerry', 'Tom &amp; Jerry'],
    ['nesting is kept', '<b>gras <code>x</code></b>', '<b>gras <code>x</code></b>'],
    ['any other tag stays visible text', '<img src=x onerror=alert(1)><i>i</i>', '&lt;img src=x onerror=alert(1)&gt;&lt;i&gt;i&lt;/i&gt;'],
    ['a stray closing tag stays text', 'a </b> b', 'a &lt;/b&gt; b'],
    ['an unclosed tag still closes', '<b>fin', '<b>fin</b>'],
    ['other entities are not decoded', '&lt;b&gt;', '&amp;lt;b&amp;gt;'],
  ])('%s', (_n, texte, attendu) => {
    expect(html(texte)).toBe(attendu);
  });

  it('never creates an element from an attribute-bearing tag', () => {
    const { container } = render(<Balisage texte={'<b onclick="x">y</b>'} />);
    expect(container.querySelector('[onclick]')).toBeNull();
    expect(container.textContent).toBe('<b onclick="x">y</b>');
  });
});
