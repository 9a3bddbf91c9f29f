import { themeColor } from '../../styles/themeColors';
/** A failure line in coral; nothing without one. */
export function ErrorLine({ error }: { error: string | null }) {
  return error ? (
    <p role="alert" style={{ color: themeColor.coral }}>
      {error}
    </p>
  ) : null;
}
