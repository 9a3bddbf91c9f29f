/** The narration key of the tutorial, also used by the settings screen's test. */
export const TUTORIAL_NARRATION_IDS = { lessonId: 'tutorial-intro', stepIndex: 0, itemIndex: 0 };
