import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useExperienceStore } from '../stores/experienceStore';
import { useInventoryStore } from '../stores/inventoryStore';
import { MASCOT_ZOOM_LABEL, MascotFigure, ZoomableMascot } from './Mascot';

vi.mock('../bridge');

beforeEach(() => {
  useInventoryStore.setState({ equipped: { look: null, background: null, pet: null } });
  useExperienceStore.setState({ mascotPath: null });
});

test('with nothing equipped and no mascot picture: "🙂" at half the box', () => {
  render(<MascotFigure size={96} />);
  expect(screen.getByText('🙂').style.fontSize).toBe('48px');
});

const sources = (root: ParentNode) =>
  [...root.querySelectorAll('img')].map((i) => i.getAttribute('src'));

test('a look replaces the mascot picture, over the background', () => {
  useExperienceStore.setState({ mascotPath: 'zeb://localhost/m.png' });
  useInventoryStore.setState({ equipped: { look: 'cap', background: 'sky', pet: null } });
  const { container } = render(<MascotFigure size={100} />);
  expect(sources(container)).toEqual([
    'zeb://localhost/assets/shop/sky.jpg',
    'zeb://localhost/assets/shop/cap.png',
  ]);
});

const LOOK = 'zeb://localhost/assets/shop/cap.png';

test.each([
  ['the mascot picture', 'zeb://localhost/m.png', ['zeb://localhost/m.png'], null],
  ['"🙂"', null, [], '🙂'],
])(
  'a look whose picture is missing gives way to the plain mascot, %s, and stays equipped',
  (_, mascotPath, plainSources, emoji) => {
    useExperienceStore.setState({ mascotPath });
    useInventoryStore.setState({ equipped: { look: 'cap', background: null, pet: null } });
    const { container } = render(<MascotFigure size={100} />);
    fireEvent.error(container.querySelector(`img[src="${LOOK}"]`)!);
    expect(sources(container)).toEqual(plainSources);
    expect(screen.queryByText('🙂')?.textContent ?? null).toBe(emoji);
    expect(useInventoryStore.getState().equipped.look).toBe('cap');
  },
);

const zoom = () => screen.queryByRole('dialog', { name: MASCOT_ZOOM_LABEL });

test.each([
  [800, 420],
  [600, 360],
])(
  'zoomed on a window %s px high the figure is %s px; a tap on it keeps it open',
  async (height, size) => {
    window.innerHeight = height;
    render(<ZoomableMascot size={96} />);
    await userEvent.click(screen.getByRole('button', { name: 'Phóng to' }));
    const figure = within(zoom()!).getByTestId('mascot-figure');
    expect(figure.style.width).toBe(`${size}px`);
    await userEvent.click(figure);
    expect(zoom()).not.toBeNull();
  },
);

test.each([
  ['"Đóng"', () => userEvent.click(screen.getByRole('button', { name: 'Đóng' }))],
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['a tap beside it', () => userEvent.click(zoom()!.parentElement!)],
])(
  'the zoom is a modal dialog that takes the focus; %s closes it, back to "Phóng to"',
  async (_, close) => {
    render(<ZoomableMascot size={96} />);
    const opener = screen.getByRole('button', { name: 'Phóng to' });
    await userEvent.click(opener);
    expect(zoom()?.getAttribute('aria-modal')).toBe('true');
    expect(zoom()!.contains(document.activeElement)).toBe(true);
    await close();
    expect(zoom()).toBeNull();
    expect(document.activeElement).toBe(opener);
  },
);
