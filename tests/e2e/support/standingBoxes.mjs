// Where a screen's controls stand, to show that nothing moved them.

/** The boxes of every element `locator` finds, in page coordinates, as [x, y, width, height]. */
export const boxesOf = (locator) =>
  locator.evaluateAll((elements) =>
    elements.map((element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return [x + scrollX, y + scrollY, width, height];
    }),
  );
