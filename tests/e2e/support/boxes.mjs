// Spots on the screen, from boxes as Playwright's `boundingBox` gives them.

/** The middle of `box`, where a locator's press lands. */
export const centreOf = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

/** Whether `spot` lies inside `box`. */
export const holds = (box, spot) =>
  spot.x > box.x && spot.x < box.x + box.width && spot.y > box.y && spot.y < box.y + box.height;
