import { effect } from '@preact/signals';
import { describe, expect, it } from 'vitest';
import type { Pont } from './dependances';
import { CHEMIN_PROFIL, creerSession } from './session';

// A bridge whose answers the test gives by hand, recording each question.
function pontManuel() {
  const journal: string[] = [];
  const attentes = new Map<string, (v: unknown) => void>();
  return {
    journal,
    repondre: (nom: string, valeur: unknown) => attentes.get(nom)!(valeur),
    appeler: ((nom: string, args?: unknown) => {
      journal.push(nom === 'api' ? `api ${(args as { chemin: string }).chemin}` : nom);
      return new Promise<unknown>((ok) => attentes.set(nom, ok));
    }) as unknown as Pont['appeler'],
  };
}

describe('session', () => {
  it('asks for the profile along with the session question, and uses it once the session is open', async () => {
    const pont = pontManuel();
    const session = creerSession(pont);
    // The screens subscribe to the signal: what they ask for lands in the journal as they render.
    effect(() => {
      if (session.connecte.value) pont.journal.push('écrans connectés');
    });
    const demarrage = session.demarrer();
    expect(pont.journal).toEqual([`api ${CHEMIN_PROFIL}`, 'session_ouverte']);
    // The profile may come back first: it waits for the session's answer.
    pont.repondre('api', { status: 200, corps: { ok: true, pseudo: 'Zoé' } });
    await Promise.resolve();
    expect(session.profil.value).toBeNull();
    pont.repondre('session_ouverte', true);
    await demarrage;
    await Promise.resolve();
    expect(pont.journal).toEqual([`api ${CHEMIN_PROFIL}`, 'session_ouverte', 'écrans connectés']);
    expect(session.profil.value).toMatchObject({ pseudo: 'Zoé' });
  });

  it('with no session stored, the 401 that answers the early profile question is dropped', async () => {
    for (const profilDabord of [true, false]) {
      const pont = pontManuel();
      let deconnexions = 0;
      const session = creerSession(pont, () => deconnexions++);
      const demarrage = session.demarrer();
      const reponses: [string, unknown][] = [
        ['api', { status: 401, corps: { ok: false, error: 'session' } }],
        ['session_ouverte', false],
      ];
      if (!profilDabord) reponses.reverse();
      for (const [nom, valeur] of reponses) pont.repondre(nom, valeur);
      await demarrage;
      await Promise.resolve();
      await Promise.resolve();
      expect(session.connecte.value).toBe(false);
      expect(deconnexions).toBe(1);
      expect(session.profil.value).toBeNull();
      expect(session.erreurProfil.value).toBe(false);
    }
  });

  it('a 401 on the profile signs out even though the screens were shown first', async () => {
    const pont = pontManuel();
    const session = creerSession(pont);
    const demarrage = session.demarrer();
    pont.repondre('session_ouverte', true);
    await demarrage;
    expect(session.connecte.value).toBe(true);
    pont.repondre('api', { status: 401, corps: null });
    await Promise.resolve();
    await Promise.resolve();
    expect(session.connecte.value).toBe(false);
  });
});
