// The mascot, dressed in the child's equipped background, look and pet.
import { useState } from 'react';
import { shopItemImageUrl } from '../content/contentUrls';
import { useExperienceStore } from '../stores/experienceStore';
import { useInventoryStore } from '../stores/inventoryStore';
import { ImageWithFallback } from './ImageWithFallback';
import { ColorButton } from './ColorButton';
import { Overlay } from './Overlay';

export const MASCOT_ZOOM_LABEL = 'Linh vật của bé';

const FIGURE_PICTURE = 'relative h-full w-auto object-contain drop-shadow-lg';

/**
 * The equipped look stands in for the mascot's own picture; a look whose
 * picture the packs lack (dropped by a pack update) leaves the plain mascot,
 * and the look stays equipped.
 */
export function MascotFigure({ size }: { size: number }) {
  const equipped = useInventoryStore((s) => s.equipped);
  const mascotPath = useExperienceStore((s) => s.mascotPath);
  const plain = mascotPath ? (
    <ImageWithFallback src={mascotPath} className={FIGURE_PICTURE} />
  ) : (
    <span className="relative leading-none" style={{ fontSize: size * 0.5 }}>
      🙂
    </span>
  );
  return (
    <div
      data-testid="mascot-figure"
      className="relative flex shrink-0 items-end justify-center"
      style={{ width: size, height: size }}
    >
      {equipped.background && (
        <ImageWithFallback
          src={shopItemImageUrl(equipped.background, 'background')}
          className="absolute inset-0 h-full w-full object-cover shadow"
          style={{ borderRadius: 24 }}
        />
      )}
      {equipped.look ? (
        <ImageWithFallback
          src={shopItemImageUrl(equipped.look, 'look')}
          className={FIGURE_PICTURE}
          fallback={plain}
        />
      ) : (
        plain
      )}
      {equipped.pet && (
        <ImageWithFallback
          src={shopItemImageUrl(equipped.pet, 'pet')}
          className="absolute bottom-0 object-contain"
          style={{ width: size * 0.4, height: size * 0.4, right: -size * 0.08 }}
        />
      )}
    </div>
  );
}

export function ZoomableMascot({ size = 140 }: { size?: number }) {
  const [zoomed, setZoomed] = useState(false);
  return (
    <div className="relative shrink-0">
      <MascotFigure size={size} />
      <button
        type="button"
        title="Phóng to"
        aria-label="Phóng to"
        onClick={() => setZoomed(true)}
        // A finger's width to tap; the small white badge drawn where it always was.
        className="absolute -top-3 -right-3 flex size-11 min-h-11 items-center justify-center rounded-full"
      >
        <span className="flex size-7 items-center justify-center rounded-full bg-white text-sm shadow">
          🔍
        </span>
      </button>
      {zoomed && (
        <Overlay label={MASCOT_ZOOM_LABEL} onClose={() => setZoomed(false)} z="z-40" bare>
          <MascotFigure size={Math.min(420, 0.6 * window.innerHeight)} />
          <ColorButton color="violet" onClick={() => setZoomed(false)}>
            Đóng
          </ColorButton>
        </Overlay>
      )}
    </div>
  );
}
