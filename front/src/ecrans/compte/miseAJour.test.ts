import { describe, expect, it, vi } from 'vitest';
import { TABLE_ERREURS } from '../../noyau/erreurs';
import { DICTIONNAIRES_APP } from '../../textes/i18n';
import { creerMiseAJour, type ShellMiseAJour } from './miseAJour';

/** What the shell answers for an entry of the error table (its French text). */
const texteDuCode = (code: string) => TABLE_ERREURS.find((e) => e.code === code)?.texte;

function coquille(verifier: () => Promise<unknown>, installer: (p: (r: number, t: number | null) => void) => Promise<void> = async () => {}) {
  const journal: string[] = [];
  const shell = {
    miseAJour: {
      verifier: vi.fn(async () => {
        journal.push('verifier');
        return verifier();
      }),
      installer: vi.fn(async (p?: (r: number, t: number | null) => void) => {
        journal.push('installer');
        await installer(p ?? (() => {}));
      }),
    },
    processus: {
      redemarrer: vi.fn(async () => {
        journal.push('redemarrer');
      }),
    },
  };
  return { shell: shell as unknown as NonNullable<ShellMiseAJour>, journal, brut: shell };
}

describe('update check and install', () => {
  it('outside the shell there is never an update', async () => {
    const maj = creerMiseAJour(undefined);
    await maj.rechercher();
    expect(maj.etat.value).toEqual({ nom: 'non' });
  });

  it.each([
    ['none offered', async () => null, { nom: 'non' }],
    ['one offered', async () => ({ version: '0.2.0', notes: '', date: '' }), { nom: 'oui', version: '0.2.0' }],
    ['the check fails', async () => Promise.reject('manifeste de mise à jour : réponse 404'), { nom: 'err' }],
  ])('%s', async (_cas, verifier, attendu) => {
    const { shell } = coquille(verifier);
    const maj = creerMiseAJour(shell);
    const fin = maj.rechercher();
    expect(maj.etat.value).toEqual({ nom: 'cherche' });
    await fin;
    expect(maj.etat.value).toEqual(attendu);
  });

  it('installs with its progress, then restarts, in that order', async () => {
    let vu: number | null = null;
    const { shell, journal } = coquille(
      async () => ({ version: '0.2.0' }),
      async (p) => {
        p(300, 1000);
        vu = maj.progres.value;
        p(1000, 1000);
      },
    );
    const maj = creerMiseAJour(shell);
    await maj.rechercher();
    await maj.installer();
    expect(vu).toBe(30);
    expect(journal).toEqual(['verifier', 'installer', 'redemarrer']);
    expect(maj.installation.value).toBe(true);
    expect(maj.echec.value).toBeNull();
  });

  it('a failed download or install: a clear message, no restart, the offer kept for another try', async () => {
    const { shell, journal } = coquille(async () => ({ version: '0.2.0' }), async () => Promise.reject('mise à jour : le serveur a répondu 404'));
    const maj = creerMiseAJour(shell);
    await maj.rechercher();
    await maj.installer();
    expect(journal).toEqual(['verifier', 'installer']);
    expect(maj.echec.value).toEqual({ cle: 'c.maj_echec', detail: 'mise à jour : le serveur a répondu 404' });
    expect(maj.installation.value).toBe(false);
    expect(maj.etat.value).toEqual({ nom: 'oui', version: '0.2.0' });
  });

  it('installed but the restart fails: says so, and a new check can run', async () => {
    const { shell, brut } = coquille(async () => ({ version: '0.2.0' }));
    brut.processus.redemarrer.mockRejectedValueOnce('redémarrage impossible : programme introuvable');
    const maj = creerMiseAJour(shell);
    await maj.rechercher();
    await maj.installer();
    expect(maj.echec.value?.cle).toBe('c.redemarrage_echec');
    expect(maj.etat.value).toEqual({ nom: 'aucun' });
  });

  it('installs only an offer, and only once at a time', async () => {
    let finir: () => void = () => {};
    const { shell, brut } = coquille(async () => ({ version: '0.2.0' }), () => new Promise<void>((ok) => (finir = ok)));
    const maj = creerMiseAJour(shell);
    await maj.installer();
    expect(brut.miseAJour.installer).not.toHaveBeenCalled();
    await maj.rechercher();
    const premiere = maj.installer();
    await maj.installer();
    finir();
    await premiere;
    expect(brut.miseAJour.installer).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['err.maj_paquet', 'maj_paquet'],
    ['err.maj_dossier_protege', 'maj_dossier_protege'],
  ] as const)('the shell’s refusal %s is the French text of its key, and shows that key', async (cle, code) => {
    const phrase = texteDuCode(code);
    expect(phrase).toBeDefined();
    expect(phrase).toBe(DICTIONNAIRES_APP.fr?.[cle]);
    const { shell, journal } = coquille(async () => ({ version: '0.2.0' }), async () => Promise.reject(phrase));
    const maj = creerMiseAJour(shell);
    await maj.rechercher();
    await maj.installer();
    expect(journal).toEqual(['verifier', 'installer']);
    expect(maj.echec.value).toEqual({ cle, detail: phrase });
    expect(maj.installation.value).toBe(false);
  });

  it('a refusal is recognised whole only: a longer or other text is the generic failure', async () => {
    const fr = DICTIONNAIRES_APP.fr!;
    for (const rejet of [`${fr['err.maj_paquet']} `, `mise à jour : ${fr['err.maj_dossier_protege']}`, fr['c.maj_echec']!]) {
      const { shell } = coquille(async () => ({ version: '0.2.0' }), async () => Promise.reject(rejet));
      const maj = creerMiseAJour(shell);
      await maj.rechercher();
      await maj.installer();
      expect(maj.echec.value).toEqual({ cle: 'c.maj_echec', detail: rejet });
    }
  });
});
