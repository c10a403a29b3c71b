import { describe, expect, it } from 'vitest';
import { badge, codeAffiche, lireReponse, nettoyerPseudoTiktok, normaliserEtat, type EtatJeu, type Joueur } from './etat';

const joueur = (j: Record<string, unknown> = {}) => ({ pseudo: 'lina', couleur: 'bleu', wins: 1, part: 40, pret: true, ...j });
const versus = (v: Record<string, unknown> = {}) => ({ scene: 'jeu', mode: 'versus', versus: { etat: 'lobby', code: 'K7Q2XM', moi: joueur(), ...v } });
const etat = (brut: unknown) => normaliserEtat(brut) as EtatJeu;
const moi = (brut: unknown) => etat(brut).versus!.moi;

describe('normalising the game state', () => {
  it.each([
    ['abc123', 'ABC123', 'ABC-123'],
    ['ABCD-EFGH-IJKL', 'ABCDEFGHIJ', 'ABCDEFGHIJ'],
    ['abcdef-ghijkl', 'ABCDEFGHIJK', 'ABCDEFGHIJK'],
    ['k7 q2-xm', 'K7Q2XM', 'K7Q-2XM'],
    ['été42', 'T42', 'T42'],
    [123456, '', ''],
    [undefined, '', ''],
  ])('code %j is kept as %j and shown as %j', (code, garde, montre) => {
    const v = etat(versus({ code })).versus!;
    expect(v.code).toBe(garde);
    expect(codeAffiche(v.code)).toBe(montre);
  });

  it.each([
    [1.7, 1],
    ['abc', 0],
    [-0.3, 0],
    [0.62, 0.62],
    [Number.NaN, 0],
    [undefined, 0],
  ])('rage %j becomes %j', (rage, attendu) => {
    expect(etat(versus({ rage })).versus!.rage).toBe(attendu);
  });

  it.each([
    ['lobby', 'lobby', 'lobby'],
    ['attente', 'attente', 'lobby'],
    ['pause', 'attente', 'lobby'],
    [42, 'attente', 'lobby'],
    ['partie', 'partie', 'partie'],
    ['fin', 'fin', 'fin'],
  ])('versus etat %j is kept as %j, badge %j', (brut, garde, b) => {
    const e = etat(versus({ etat: brut }));
    expect(e.versus!.etat).toBe(garde);
    expect(badge(e)).toBe(b);
  });

  it.each<[string, Record<string, unknown>, Partial<Joueur>]>([
    ['couleur "vert" is blue', { couleur: 'vert' }, { couleur: 'bleu' }],
    ['couleur "rouge" stays red', { couleur: 'rouge' }, { couleur: 'rouge' }],
    ['a leading @ goes after the 40-character cut', { pseudo: `@${'x'.repeat(45)}` }, { pseudo: 'x'.repeat(39) }],
    ['only one @ goes', { pseudo: '@@lina' }, { pseudo: '@lina' }],
    ['a pseudo that is not a text is empty', { pseudo: 12 }, { pseudo: '' }],
    ['wins are rounded, part is not', { wins: 2.6, part: 45.6 }, { wins: 3, part: 45.6 }],
    ['numbers that are not numbers are 0', { wins: '3', part: Number.POSITIVE_INFINITY }, { wins: 0, part: 0 }],
    ['pret only when true', { pret: 'oui' }, { pret: false }],
    ['an https avatar is kept', { avatar: 'https://p16-sign-va.tiktokcdn.com/a.webp' }, { avatar: 'https://p16-sign-va.tiktokcdn.com/a.webp' }],
    ['a site path is kept', { avatar: '/a/b.png' }, { avatar: '/a/b.png' }],
    ['a protocol-relative path is not', { avatar: '//evil.test/a.png' }, { avatar: '' }],
    ['http and javascript are not', { avatar: 'javascript:alert(1)' }, { avatar: '' }],
    ['plain http is not', { avatar: 'http://x.test/a.png' }, { avatar: '' }],
    ['an avatar is cut at 2000 characters', { avatar: `https://${'a'.repeat(2500)}` }, { avatar: `https://${'a'.repeat(1992)}` }],
  ])('player: %s', (_nom, brut, attendu) => {
    expect(moi(versus({ moi: joueur(brut) }))).toMatchObject(attendu);
  });

  it('keeps the first answer fields bounded and defaulted', () => {
    expect(normaliserEtat({})).toEqual({ scene: 'jeu', mode: 'solo', versus: null });
    expect(normaliserEtat({ scene: 'menu', mode: 'solo', map: 'ARÈNE' })).toEqual({ scene: 'menu', mode: 'solo', versus: null, map: 'ARÈNE' });
    const long = etat({ scene: 's'.repeat(25), map: 'm'.repeat(35), mode: 'versus' });
    expect(long).toEqual({ scene: 's'.repeat(20), mode: 'solo', versus: null, map: 'm'.repeat(30) });
    expect(etat({ scene: 3, map: '' })).toEqual({ scene: 'jeu', mode: 'solo', versus: null });
  });

  it('has no versus state without a valid own player, and versus mode needs one', () => {
    expect(etat({ mode: 'versus', versus: { etat: 'partie' } })).toMatchObject({ mode: 'solo', versus: null });
    expect(etat({ mode: 'versus', versus: { etat: 'partie', moi: 'lina' } })).toMatchObject({ mode: 'solo', versus: null });
    expect(etat({ mode: 'versus', versus: [joueur()] })).toMatchObject({ mode: 'solo', versus: null });
    const e = etat(versus({ adv: 'nova', role: 'autre', frenesie: 1 }));
    expect(e.versus).toMatchObject({ adv: null, role: 'hote', frenesie: false });
    expect(etat(versus({ role: 'invite', frenesie: true })).versus).toMatchObject({ role: 'invite', frenesie: true });
  });

  it('badges: closed, menu, solo, and a versus state the game says is solo does not count', () => {
    expect(badge(null)).toBe('ferme');
    expect(badge(undefined)).toBe('ferme');
    expect(badge(etat({ scene: 'menu' }))).toBe('menu');
    expect(badge(etat({ scene: 'jeu', mode: 'solo' }))).toBe('solo');
    expect(badge(etat({ ...versus({ etat: 'partie' }), mode: 'solo', scene: 'menu' }))).toBe('menu');
  });
});

describe('reading the local call', () => {
  it.each([
    ['status 200 and an object', { status: 200, corps: '{"scene":"menu"}' }, 'menu'],
    ['status 404', { status: 404, corps: '{"scene":"menu"}' }, null],
    ['a game that does not answer', { status: 0, corps: '' }, null],
    ['a body that is not JSON', { status: 200, corps: '<html>' }, null],
    ['a JSON array', { status: 200, corps: '[1,2]' }, null],
    ['JSON null', { status: 200, corps: 'null' }, null],
  ])('%s', (_nom, reponse, scene) => {
    expect(lireReponse(reponse)?.scene ?? null).toBe(scene);
  });
});

it.each([
  ['@My.Name!', 'My.Name'],
  ['@@abc déf', 'abcdf'],
  ['lina_live.77', 'lina_live.77'],
  ['x'.repeat(50), 'x'.repeat(40)],
  ['', ''],
])('the TikTok handle %j is sent as %j', (stocke, envoye) => {
  expect(nettoyerPseudoTiktok(stocke)).toBe(envoye);
});
