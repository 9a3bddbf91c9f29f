import { render, screen } from '@testing-library/react';
import { EmojiCount } from './EmojiCount';
import { ShapeFigure } from './ShapeFigure';

describe('EmojiCount', () => {
  it.each([
    [-3, 0],
    [4, 4],
    [500, 300],
  ])('count %i draws %i glyphs', (count, drawn) => {
    render(<EmojiCount count={count} />);
    expect(screen.queryAllByText('🍊')).toHaveLength(drawn);
  });
});

describe('ShapeFigure', () => {
  it('draws a cuboid taller than a cube', () => {
    const cube = render(<ShapeFigure id="khoi_lap_phuong" />).container.querySelector('svg');
    const cuboid = render(<ShapeFigure id="khoi_hop_chu_nhat" />).container.querySelector('svg');
    expect([cube?.getAttribute('height'), cuboid?.getAttribute('height')]).toEqual(['90', '130.5']);
    expect(cube?.getAttribute('fill')).toBe('var(--color-violet)');
  });

  it('gives an unknown id the triangle without a colour', () => {
    render(<ShapeFigure id="ngoi_sao" />);
    expect(screen.getByTestId('shape-triangle').style.borderBottom).toBe('70px solid transparent');
  });
});
