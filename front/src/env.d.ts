/** True in the preview build (and the dev server), false in the bundle the shell embeds. */
declare const __APERCU__: boolean;
