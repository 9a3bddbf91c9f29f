import { displayUrl } from '../../lib/displayUrl';
import { useExperienceStore } from '../../stores/experienceStore';
import { renderAboutMarkup } from './aboutMarkup';
import { Card } from './Card';
import { ExternalLink } from './ExternalLink';

const isBlank = (text: string) => text.trim() === '';

function LinkLine({ label, url }: { label: string; url: string }) {
  if (isBlank(url)) return null;
  return (
    <p>
      {`${label} `}
      <ExternalLink href={url}>{displayUrl(url)}</ExternalLink>
    </p>
  );
}

export function AboutSection() {
  const about = useExperienceStore();
  return (
    <Card title="ℹ️ Về ứng dụng" style={{ border: '2px solid var(--color-violet)' }}>
      <p>{renderAboutMarkup(about.aboutIntro)}</p>
      <LinkLine label="Fanpage:" url={about.aboutFacebookUrl} />
      <p>
        {'Nhà phát triển: '}
        <strong>{about.aboutDeveloperName}</strong>
      </p>
      <LinkLine label="Youtube:" url={about.aboutYoutubeUrl} />
      <LinkLine label="Website:" url={about.aboutWebsiteUrl} />
      {!isBlank(about.aboutSupportEmail) && (
        <p>
          {'Email hỗ trợ: '}
          <strong>{about.aboutSupportEmail}</strong>
        </p>
      )}
      {!isBlank(about.aboutSupportUrl) && (
        <p>
          {'Cần hỗ trợ hoặc muốn góp ý để app tốt hơn, mời bạn gửi vào đây: '}
          <ExternalLink href={about.aboutSupportUrl}>Gửi yêu cầu hỗ trợ</ExternalLink>
        </p>
      )}
    </Card>
  );
}
