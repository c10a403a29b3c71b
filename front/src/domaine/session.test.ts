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
  it('asks for the profile before the signed-in screens render on the session signal', async () => {
    const pont = pontManuel();
    const session = creerSession(pont);
    // The screens subscribe to the signal: what they ask for lands in the journal as they render.
    effect(() => {
      if (session.connecte.value) pont.journal.push('écrans connectés');
    });
    const demarrage = session.demarrer();
    pont.repondre('session_ouverte', true);
    await demarrage;
    expect(pont.journal).toEqual(['session_ouverte', `api ${CHEMIN_PROFIL}`, 'écrans connectés']);
    pont.repondre('api', { status: 200, corps: { ok: true, pseudo: 'Zoé' } });
    await Promise.resolve();
    await Promise.resolve();
    expect(session.profil.value).toMatchObject({ pseudo: 'Zoé' });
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
