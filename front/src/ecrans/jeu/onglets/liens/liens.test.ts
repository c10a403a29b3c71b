import { describe, expect, it } from 'vitest';
import { groupesDe, type Action } from '../../../../jeux/actions';
import { OUTILS, outilDe, type IdOutil } from '../../../../jeux/outils';
import { presentationDe, type PresentationJeu } from '../../../../jeux/presentation';
import { appelTest, lienAction, premiereImage, recommandation, resultatTest, separateur, texteListe } from './liens';

const jeu = (slug: string) => presentationDe(slug)!;
const action = (slug: string, cle: string): Action => {
  const a = groupesDe(slug).flatMap((g) => g.actions).find((x) => x.cle === cle);
  if (!a) throw new Error(`${slug} ${cle}`);
  return a;
};

// A game whose viewer rules name only `avatar`, on the route the rule names.
const seulementAvatar: PresentationJeu = { ...jeu('vexora-bromli'), viewer: { avatar: ['*'] } };

describe('link of an action', () => {
  it.each<[string, PresentationJeu, string, IdOutil, string, string]>([
    // Relay mode: every tool goes through 127.0.0.1:7480/<court>/<path>; only StreamToEarn adds its variable.
    ['bromli +5, TikFinity', jeu('vexora-bromli'), 'winadd?quantity=5', 'tikfinity', '', 'http://127.0.0.1:7480/bromli/winadd?quantity=5'],
    ['bromli +5, SyncLive', jeu('vexora-bromli'), 'winadd?quantity=5', 'synclive', '', 'http://127.0.0.1:7480/bromli/winadd?quantity=5'],
    ['bromli +5, Tik360', jeu('vexora-bromli'), 'winadd?quantity=5', 'tik360', '', 'http://127.0.0.1:7480/bromli/winadd?quantity=5'],
    ['bromli +5, StreamToEarn', jeu('vexora-bromli'), 'winadd?quantity=5', 'streamtoearn', '',
      'http://127.0.0.1:7480/bromli/winadd?quantity=5&username={nickname}'],
    ['bromli reset, StreamToEarn: "?" before the variable', jeu('vexora-bromli'), 'winreset', 'streamtoearn', '',
      'http://127.0.0.1:7480/bromli/winreset?username={nickname}'],
    ['grux route with a slash, TikFinity', jeu('grux-tanvel'), 'rouge/dragon', 'tikfinity', '', 'http://127.0.0.1:7480/grux/rouge/dragon'],
    // Direct mode: the game's port, the viewer parameters its rules ask for on that route, the nickname last.
    ['kestrad red bombs, another tool', jeu('vexora-kestrad'), 'action?fx=bombe&n=5', 'autre', '{nickname}',
      'http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid={nickname}&username={nickname}'],
    ['kestrad wheel: uid is on every route, gift and d only on "action"', jeu('vexora-kestrad'), 'roue', 'autre', '%nickname%',
      'http://127.0.0.1:7444/roue?uid=%nickname%&username=%nickname%'],
    ['bromli reset without parameters: "?" before them', jeu('vexora-bromli'), 'winreset', 'autre', '{nickname}',
      'http://127.0.0.1:4233/winreset?username={nickname}'],
    ['rules naming only avatar: username alone', seulementAvatar, 'winadd?quantity=5', 'autre', '{user}',
      'http://127.0.0.1:4233/winadd?quantity=5&username={user}'],
    ['a cleared variable gives {nickname}', jeu('vexora-kestrad'), 'action?fx=nuke&n=1', 'autre', '',
      'http://127.0.0.1:7444/action?fx=nuke&n=1&d=0&gift=Webhook&uid={nickname}&username={nickname}'],
    ['a variable of blanks counts as cleared', jeu('zandor'), 'ajout?quantity=5', 'autre', '   ', 'http://127.0.0.1:6555/ajout?quantity=5&username={nickname}'],
    ['the variable is trimmed', jeu('quillot'), 'spawn?id=2', 'autre', '  [nick] ', 'http://127.0.0.1:5444/spawn?id=2&username=[nick]'],
    ['orvane join: uid on every route', jeu('vexora-orvane'), 'join?camp=rouge', 'autre', '{nickname}',
      'http://127.0.0.1:7333/join?camp=rouge&uid={nickname}&username={nickname}'],
  ])('%s', (_cas, j, chemin, outil, variable, attendu) => {
    expect(lienAction(j, chemin, outilDe(outil), variable)).toBe(attendu);
  });

  it('relay links ignore the direct-link variable', () => {
    for (const o of OUTILS.filter((x) => x.mode === 'relais')) {
      expect(lienAction(jeu('vexora-kestrad'), 'roue', o, '%x%')).not.toContain('%x%');
    }
  });

  it('separator follows the path', () => {
    expect(separateur('winadd?quantity=5')).toBe('&');
    expect(separateur('rouge/soin')).toBe('?');
  });

  it('every action of every game gets one well-formed link per tool', () => {
    for (const slug of ['vexora-bromli', 'vexora-kestrad', 'vexora-orvane', 'molt-zepha', 'zandor', 'quillot', 'grux-tanvel']) {
      for (const a of groupesDe(slug).flatMap((g) => g.actions)) {
        for (const o of OUTILS) {
          const lien = lienAction(jeu(slug), a.chemin, o, '{nickname}');
          expect(lien.split('?').length, lien).toBeLessThanOrEqual(2);
          expect(new URL(lien).hostname).toBe('127.0.0.1');
          if (o.mode === 'direct') expect(lien.endsWith('username={nickname}'), lien).toBe(true);
        }
      }
    }
  });
});

describe('test call', () => {
  it('goes through the relay without username, with the first gift and its price', () => {
    expect(appelTest(jeu('vexora-kestrad'), action('vexora-kestrad', 'blackout'))).toEqual({
      url: 'http://127.0.0.1:7480/kestrad/action?fx=blackout&n=8',
      corps: { nickname: 'Test Vexora Games', username: 'vexora_test', giftName: "Observation d'étoiles", coins: 2200, repeatCount: 1 },
    });
  });

  it('without a gift sends "Test" and 0 coins', () => {
    expect(appelTest(jeu('vexora-kestrad'), action('vexora-kestrad', 'roue')).corps).toMatchObject({ giftName: 'Test', coins: 0 });
  });

  it("names the gift as the game does (kestrad's straight apostrophe)", () => {
    expect(appelTest(jeu('vexora-kestrad'), action('vexora-kestrad', 'inverse')).corps.giftName).toBe("Collier d'amitié");
    expect(appelTest(jeu('vexora-bromli'), action('vexora-bromli', 'nuit')).corps.giftName).toBe('Collier d’amitié');
  });

  it.each([
    [{ status: 200 }, 'ok'],
    [{ status: 502 }, 'ko'],
    [{ status: 404 }, 'ko'],
    [{ status: 0 }, 'relais'],
    [null, 'relais'],
  ] as const)('answer %j reads %s', (reponse, attendu) => {
    expect(resultatTest(reponse)).toBe(attendu);
  });
});

describe('recommendation', () => {
  it('a gift first, its alternatives listed with it', () => {
    const r = recommandation(action('vexora-kestrad', 'blackout'), 'vexora-kestrad');
    expect(r).toMatchObject({ sorte: 'cadeau', cadeau: { id: 10825, pieces: 2200 }, autres: [10825, 12590, 12594, 12612, 12615] });
    expect(recommandation(action('vexora-kestrad', 'bombe'), 'vexora-kestrad')).toMatchObject({ sorte: 'cadeau', autres: [] });
  });

  it('a trigger when there is no gift; the chat command defaults to !spin', () => {
    expect(recommandation(action('vexora-kestrad', 'eclabousse4'), 'vexora-kestrad')).toEqual({ sorte: 'declencheur', declencheur: 'follow', mot: '!spin' });
    expect(recommandation(action('vexora-orvane', 'joinrouge'), 'vexora-orvane')).toMatchObject({ declencheur: 'chat', mot: '!rouge' });
  });

  it('nothing when neither', () => {
    expect(recommandation(action('quillot', 'millepattes'), 'quillot')).toEqual({ sorte: 'aucune' });
  });
});

describe('copied list', () => {
  it('game — tool, a blank line, then per group "# title", each action and its link, a blank line after each group', () => {
    const texte = texteListe('VEXORA KESTRAD', 'TikFinity', [
      {
        titre: 'Attaque',
        lignes: [
          { titre: 'Bombes rouges · ×5', conseil: 'Rose (1)', lien: 'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5' },
          { titre: '+N', conseil: '', lien: 'http://127.0.0.1:7480/zandor/ajout?quantity=37' },
        ],
      },
      { titre: 'Bonus', lignes: [{ titre: 'Éclaboussure bleue · ×4', conseil: 'Follow', lien: 'L' }] },
    ]);
    expect(texte).toBe(
      [
        'VEXORA KESTRAD — TikFinity',
        '',
        '# Attaque',
        'Bombes rouges · ×5 — Rose (1)',
        'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5',
        '+N',
        'http://127.0.0.1:7480/zandor/ajout?quantity=37',
        '',
        '# Bonus',
        'Éclaboussure bleue · ×4 — Follow',
        'L',
        '',
      ].join('\n'),
    );
  });
});

describe('rows of the first frame', () => {
  const groupes = [
    { id: 'a', actions: [1, 2, 3] },
    { id: 'b', actions: [4, 5] },
    { id: 'c', actions: [6] },
  ];
  const vus = (lignes: number) => premiereImage(groupes, lignes).map((g) => `${g.id}:${g.actions.join('')}`);

  it.each<[number, string[]]>([
    [0, []],
    [2, ['a:12']],
    [3, ['a:123']],
    [4, ['a:123', 'b:4']],
    [6, ['a:123', 'b:45', 'c:6']],
    [40, ['a:123', 'b:45', 'c:6']],
  ])('%i rows', (lignes, attendu) => {
    expect(vus(lignes)).toEqual(attendu);
  });

  it('leaves the groups it cuts as they were', () => {
    premiereImage(groupes, 1);
    expect(groupes[0]!.actions).toEqual([1, 2, 3]);
  });
});
