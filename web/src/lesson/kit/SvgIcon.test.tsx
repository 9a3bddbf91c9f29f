import { act, render, screen, waitFor } from '@testing-library/react';
import { stubContent } from '../testing/lessonTestKit';
import { SvgIcon } from './SvgIcon';

vi.mock('../../bridge');

const entry = (key: string, svg: string, size = 400) => ({
  key,
  label: key,
  svg,
  default_width: size,
  default_height: size / 2,
});

async function shown(
  library: unknown,
  svgKey: string,
  props: { scale?: number; size?: number } = {},
) {
  const answer = new Response(JSON.stringify(library));
  const read = vi.spyOn(answer, 'json');
  stubContent({ 'svg-library.json': answer });
  render(<SvgIcon svgKey={svgKey} {...props} />);
  // The library is asked for once the icon has been painted, a frame later;
  // what follows its reading runs before the next task.
  await waitFor(() => expect(read).toHaveBeenCalled(), { timeout: 15_000 });
  await act(async () => {
    await read.mock.results[0]?.value;
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
  return screen.queryByTestId(`svg-icon-${svgKey}`);
}

describe('SvgIcon', () => {
  it('sanitises the markup from the pack before inserting it', async () => {
    const icon = await shown(
      [entry('cay', '<svg onload="alert(1)"><script>alert(2)</script><circle r="4"/></svg>')],
      'cay',
    );
    expect(icon?.querySelector('circle')).toBeTruthy();
    expect(icon?.innerHTML).not.toMatch(/script|onload|alert/);
  });

  it('caps the default size at 180 and applies the scale', async () => {
    const icon = await shown([entry('cay', '<svg/>', 400)], 'cay', { scale: 0.5 });
    expect([icon?.style.width, icon?.style.height]).toEqual(['90px', '90px']);
  });

  it.each([
    ['an unknown key', [entry('khac', '<svg/>')]],
    ['a library that is not an array', { cay: '<svg/>' }],
  ])('draws nothing for %s', async (_, library) => {
    expect(await shown(library, 'cay')).toBeNull();
  });
});
