// The shell's own commands, which every shell answers itself (they are no rows
// of the host's command table; see ./commands for those).
import { invoke } from './index';

export interface DialogOptions {
  multiple?: boolean;
  defaultPath?: string;
  filters?: { name: string; extensions: string[] }[];
}

/** The native open dialog: the chosen path (or paths), null when cancelled. */
export const openFileDialog = (options: DialogOptions) =>
  invoke<unknown>('plugin:dialog|open', { options });

const PICTURE_DIALOG: DialogOptions = {
  multiple: false,
  filters: [{ name: 'Ảnh', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
};

/** The native open dialog for one picture file; null when it was cancelled. */
export async function choosePictureFile(): Promise<string | null> {
  const chosen = await openFileDialog(PICTURE_DIALOG);
  return typeof chosen === 'string' ? chosen : null;
}

/** The native save dialog: the chosen path, null when cancelled. */
export const saveFileDialog = (options: DialogOptions) =>
  invoke<unknown>('plugin:dialog|save', { options });

/** Opens an http, https, mailto or tel link in the system's own program. */
export const openUrl = (url: string) => invoke<null>('plugin:opener|open_url', { url });
