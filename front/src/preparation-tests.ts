import { cleanup } from '@testing-library/preact';
import { afterEach } from 'vitest';
import { chargerLangue } from './textes/i18n';
import { LANGUES } from './textes/langues';

// The window loads a language's texts when it is chosen; tests have them all from the start.
await Promise.all(LANGUES.map((l) => chargerLangue(l.id)));

// Each component test starts from an empty page.
afterEach(() => cleanup());
