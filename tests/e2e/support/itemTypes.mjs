// The item types of the lesson contract, read from the host's response schema
// so the drivers never list them again.
import { readFileSync } from 'node:fs';

const schema = JSON.parse(
  readFileSync(
    new URL('../../../src/lessons/lesson_response_schema.json', import.meta.url),
    'utf8',
  ),
);

/** Every item type, in the schema's order; one item form may serve several types. */
export const ITEM_TYPES = schema.properties.cac_buoc.items.properties.items.items.anyOf.flatMap(
  (form) => form.properties.type.enum,
);
