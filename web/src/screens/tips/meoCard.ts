import { readCatalogEntry, readText, type CatalogEntry } from '../../lib/catalogFilters';
import { readMeoFigure, type MeoFigure } from './figures/meoFigure';

export interface MeoCard extends CatalogEntry {
  /** "do_vui" marks a riddle; any other kind is a tip. */
  riddle: boolean;
  figure: MeoFigure | null;
  giai_thich: string;
  dap_an: string;
}

export const readMeoCard = (source: Record<string, unknown>, index: number): MeoCard => ({
  ...readCatalogEntry(source, index),
  riddle: source.kind === 'do_vui',
  figure: readMeoFigure(source.figure),
  giai_thich: readText(source.giai_thich),
  dap_an: readText(source.dap_an),
});
