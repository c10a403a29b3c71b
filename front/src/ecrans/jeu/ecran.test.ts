import { describe, expect, it, vi } from 'vitest';
import { creerInstallations } from '../../domaine/installations';
import type { Evenements } from '../../noyau/commandes';
import { creerEcranJeu } from './ecran';

type Handler = (d: unknown) => void;

/** A back end answering from a table, with an event source the test fires by hand. */
function monter(reponses: Record<string, (args: Record<string, unknown>) => unknown>) {
  const ecouteurs = new Map<string, Handler>();
  const appels: [string, unknown][] = [];
  const appeler = vi.fn(async (nom: string, args: Record<string, unknown> = {}) => {
    appels.push([nom, args]);
    return reponses[nom]?.(args) ?? null;
  });
  const ecouter = (nom: string, h: Handler) => {
    ecouteurs.set(nom, h);
    return () => ecouteurs.delete(nom);
  };
  const installations = creerInstallations({ appeler: appeler as never, ecouter: ecouter as never });
  installations.ecouter();
  const session = { deconnecter: vi.fn() };
  const signaler = vi.fn();
  const ecran = creerEcranJeu({ slug: 'vexora-kestrad', appeler: appeler as never, installations, session, signaler });
  const progres = (e: Evenements['progres']) => ecouteurs.get('progres')!(e);
  return { ecran, installations, appels, session, signaler, progres };
}

describe('game screen operations', () => {
  it('installs the catalogue version, follows only its own progress, then reloads the installed map', async () => {
    let liberer: () => void = () => {};
    const { ecran, installations, appels, progres } = monter({
      installer_jeu: () => new Promise<void>((ok) => (liberer = ok)),
      jeux_installes: () => ({ 'vexora-kestrad': '1.0.3' }),
    });
    installations.versions.value = [{ id: 'vexora-kestrad', version: '1.0.3', name: 'x', size: 'y' }];
    const fin = ecran.installer();
    expect(ecran.occupation.value).toBe('installe');
    progres({ slug: 'vexora-kestrad', recu: 30, total: 100 });
    progres({ slug: 'zandor', recu: 90, total: 100 });
    expect(installations.progres.value['vexora-kestrad']).toMatchObject({ recu: 30, total: 100 });
    liberer();
    expect(await fin).toBe(true);
    expect(appels.filter(([n]) => n !== 'jeux_installes')).toEqual([['installer_jeu', { slug: 'vexora-kestrad', version: '1.0.3' }]]);
    expect(installations.installes.value).toEqual({ 'vexora-kestrad': '1.0.3' });
    expect(ecran.occupation.value).toBeUndefined();
    expect(installations.progres.value['vexora-kestrad']).toBeUndefined();
  });

  it('sends 1.0.0 when the catalogue has no version for the game', async () => {
    const { ecran, appels } = monter({});
    await ecran.installer();
    expect(appels[0]).toEqual(['installer_jeu', { slug: 'vexora-kestrad', version: '1.0.0' }]);
  });

  it('a lost session signs out without a toast; another error is shown and the screen stays usable', async () => {
    let erreur = 'session';
    const { ecran, session, signaler } = monter({
      installer_jeu: () => Promise.reject(erreur),
    });
    expect(await ecran.installer()).toBe(false);
    expect(session.deconnecter).toHaveBeenCalledOnce();
    expect(signaler).not.toHaveBeenCalled();
    erreur = 'Signature invalide';
    expect(await ecran.installer()).toBe(false);
    expect(signaler).toHaveBeenCalledWith('Signature invalide');
    expect(ecran.occupation.value).toBeUndefined();
  });

  it('a second press while an operation runs starts nothing', async () => {
    let liberer: () => void = () => {};
    const { ecran, appels } = monter({ lancer_jeu: () => new Promise<void>((ok) => (liberer = ok)) });
    const premier = ecran.lancer(() => {});
    expect(await ecran.lancer(() => {})).toBe(false);
    liberer();
    await premier;
    expect(appels.filter(([n]) => n === 'lancer_jeu')).toHaveLength(1);
  });

  it('launch: the confirmation toast only once the game started', async () => {
    const { ecran } = monter({ lancer_jeu: () => Promise.reject('non_installe') });
    const lance = vi.fn();
    await ecran.lancer(lance);
    expect(lance).not.toHaveBeenCalled();
  });

  it('uninstall hides the confirmation on success and keeps it on failure', async () => {
    let echoue = true;
    const { ecran, signaler, appels } = monter({
      desinstaller_jeu: () => (echoue ? Promise.reject('Désinstallation impossible : occupé') : null),
      jeux_installes: () => ({}),
    });
    ecran.confirmation.value = true;
    await ecran.desinstaller();
    expect(ecran.confirmation.value).toBe(true);
    expect(signaler).toHaveBeenCalledWith('Désinstallation impossible : occupé');
    echoue = false;
    await ecran.desinstaller();
    expect(ecran.confirmation.value).toBe(false);
    expect(appels.map(([n]) => n)).toEqual(['desinstaller_jeu', 'desinstaller_jeu', 'jeux_installes']);
  });
});
