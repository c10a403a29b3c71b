import document from '../genere/catalogue.json';
import configuration from '../genere/configuration.json';

// The same catalogue.json that the back end compiles in, written by the build with the service
// origin in it; the front end reads the games' names, ports, viewer rules and overlay links from it.
export interface JeuCatalogue {
  slug: string;
  court: string;
  nom: string;
  port: number;
  overlay_api: string;
  overlay?: string;
  routes: string[];
  viewer?: Record<string, string[]>;
  sans_pseudo?: string[];
}

export const CATALOGUE: readonly JeuCatalogue[] = (document as { jeux: JeuCatalogue[] }).jeux;

export interface Configuration {
  origine_service: string;
  hote_service: string;
  origines_images: string[];
  /** The program's version, the one the back end announces to the service. */
  version: string;
  /** The relay's port on 127.0.0.1. */
  port_relais: number;
  /** How many calls the relay journal keeps (the back end trims it alike). */
  taille_journal: number;
}

export const CONFIGURATION: Configuration = configuration;

export function jeuParSlug(slug: string): JeuCatalogue | undefined {
  return CATALOGUE.find((j) => j.slug === slug);
}
