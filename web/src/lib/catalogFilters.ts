// Entries of the content catalogs (tips, stories) and their grade and topic
// filters: the grade is compared as a number, topics sort by UTF-16 code
// units, file order stays. A field of the wrong type reads as empty.
import { isFiniteNumber } from './finite';

export type GradeChoice = 'all' | number;
/** A topic, or null for every topic (a topic may be named anything). */
export type TopicChoice = string | null;

export interface CatalogEntry {
  /** Position in the file: tells entries apart even when their ids repeat. */
  index: number;
  id: string | number;
  /** The entry's grade when the file gives a number, else null. */
  grade: number | null;
  chu_de: string;
  title: string;
}

export const readText = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The fields every catalog entry shares, read from one object of the file. */
export function readCatalogEntry(source: Record<string, unknown>, index: number): CatalogEntry {
  const { id, grade } = source;
  return {
    index,
    id: typeof id === 'string' || isFiniteNumber(id) ? id : '',
    grade: isFiniteNumber(grade) ? grade : null,
    chu_de: readText(source.chu_de),
    title: readText(source.title),
  };
}

export const inGrade = <T extends CatalogEntry>(entries: readonly T[], grade: GradeChoice): T[] =>
  grade === 'all' ? [...entries] : entries.filter((entry) => entry.grade === grade);

/** Every distinct non-empty topic, in ascending order of UTF-16 code units. */
export const topicsOf = (entries: readonly CatalogEntry[]): string[] =>
  [...new Set(entries.map((entry) => entry.chu_de).filter((topic) => topic !== ''))].sort();

export const inTopic = <T extends CatalogEntry>(entries: readonly T[], topic: TopicChoice): T[] =>
  topic === null ? [...entries] : entries.filter((entry) => entry.chu_de === topic);
