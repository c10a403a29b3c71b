import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { outilDe } from '../jeux/outils';
import { creerPreferences } from './preferences';

describe('shared preferences', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.unstubAllGlobals());

  it('reads what an earlier version stored, under the same keys', () => {
    localStorage.setItem('vxg_outil', 'synclive');
    localStorage.setItem('vxg_variable', ' %nick% ');
    localStorage.setItem('vxg_tiktok', 'luna_7');
    localStorage.setItem('vxg_overlay_zandor', '1');
    localStorage.setItem('vxg_overlay_quillot', '0');
    const p = creerPreferences();
    expect([p.outil.value.id, p.variable.value, p.tiktok.value]).toEqual(['synclive', ' %nick% ', 'luna_7']);
    expect(['zandor', 'quillot', 'vexora-kestrad'].map(p.overlayCopie)).toEqual([true, false, false]);
  });

  it.each<[string, Record<string, string>, string | null, string, string]>([
    // case, stored, tool the preview asks for, tool shown, variable shown
    ['nothing stored', {}, null, 'tikfinity', '{nickname}'],
    ['an unknown tool', { vxg_outil: 'plus-la' }, null, 'tikfinity', '{nickname}'],
    ['an empty variable', { vxg_outil: 'autre', vxg_variable: '' }, null, 'autre', '{nickname}'],
    ['the preview asks for a tool', { vxg_outil: 'autre' }, 'tik360', 'tik360', '{nickname}'],
    ['the preview asks for nothing', { vxg_outil: 'autre' }, '', 'autre', '{nickname}'],
  ])('%s', (_cas, stockees, demande, outil, variable) => {
    for (const [k, v] of Object.entries(stockees)) localStorage.setItem(k, v);
    const p = creerPreferences(demande);
    expect([p.outil.value.id, p.variable.value]).toEqual([outil, variable]);
    // What the preview asked for is shown, not stored.
    expect(localStorage.getItem('vxg_outil')).toBe(stockees.vxg_outil ?? null);
  });

  it('each change is seen at once and written with the values the launcher always wrote', () => {
    const p = creerPreferences();
    p.choisirOutil(outilDe('streamtoearn'));
    p.changerVariable('%x%');
    p.changerTiktok('My.Name');
    p.noterOverlayCopie('vexora-kestrad');
    expect([p.outil.value.id, p.variable.value, p.tiktok.value, p.overlayCopie('vexora-kestrad')]).toEqual(['streamtoearn', '%x%', 'My.Name', true]);
    expect({ ...localStorage }).toEqual({ vxg_outil: 'streamtoearn', vxg_variable: '%x%', vxg_tiktok: 'My.Name', 'vxg_overlay_vexora-kestrad': '1' });
  });

  it('a storage that fails forgets between runs but not within one', () => {
    const echec = () => {
      throw new Error('SecurityError');
    };
    vi.stubGlobal('localStorage', { getItem: echec, setItem: echec });
    const p = creerPreferences();
    p.choisirOutil(outilDe('tik360'));
    p.noterOverlayCopie('zandor');
    expect([p.outil.value.id, p.overlayCopie('zandor')]).toEqual(['tik360', true]);
  });
});
