/** The price shown when the service names none for a game, in euros. */
export const PRIX_PAR_DEFAUT = 49.99;
