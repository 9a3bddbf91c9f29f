// Where a screen's controls stand, to show that nothing moved them.

/** The boxes of every element `locator` finds, in page coordinates, as [x, y, width, height]. */
export const boxesOf = (locator) =>
  locator.evaluateAll((elements) =>
    elements.map((element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return [x + scrollX, y + scrollY, width, height];
    }),
  );

/**
 * As `boxesOf`, with null for an element out of sight (hidden, or laid out
 * with no size): a control that shows later is held to where it first showed.
 */
export const shownBoxesOf = (locator) =>
  locator.evaluateAll((elements) =>
    elements.map((element) => {
      if (!element.checkVisibility({ visibilityProperty: true })) return null;
      const { x, y, width, height } = element.getBoundingClientRect();
      return [x + scrollX, y + scrollY, width, height];
    }),
  );
