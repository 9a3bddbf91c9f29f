import { avatarSrc } from '../bridge';

export interface ProfileAvatarProps {
  /** The picture as the profile record keeps it. */
  avatar: string | null;
  /** Diameter in px. */
  size: number;
}

/** A profile's picture in a circle, or a violet circle with "🙂" without one. */
export function ProfileAvatar({ avatar, size }: ProfileAvatarProps) {
  const box = { width: size, height: size };
  const src = avatarSrc(avatar);
  if (src) {
    return <img src={src} alt="" className="shrink-0 rounded-full object-cover" style={box} />;
  }
  return (
    <span
      aria-hidden
      className="flex shrink-0 items-center justify-center rounded-full bg-violet"
      style={{ ...box, fontSize: size / 2 }}
    >
      🙂
    </span>
  );
}
