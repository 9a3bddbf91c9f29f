import { screen } from '@testing-library/react';
import { choiceLabels } from '../../../testing/choiceTests';
import {
  makeItem,
  renderItem,
  setUpItemTests,
  type ItemFields,
} from '../../../testing/lessonTestKit';
import { labelFaults } from '../../../../testing/svgLabels';
import { DemKhoiDonViItem } from './DemKhoiDonViItem';
import { DienTichHinhItem } from './DienTichHinhItem';
import { HinhKhaiTrienItem } from './HinhKhaiTrienItem';
import { TheTichDienTichKhoiItem } from './TheTichDienTichKhoiItem';

vi.mock('../../../../bridge');
vi.mock('../../../audio');

setUpItemTests();

const texts = (root: Element) => [...root.querySelectorAll('text')].map((t) => t.textContent);

const NO_MEASURES = {
  day: '0',
  cao: '0',
  day_lon: '0',
  day_be: '0',
  ban_kinh: '0',
  duong_kinh: '0',
};
const area = (fields: ItemFields<'dien_tich_hinh'>) =>
  makeItem('dien_tich_hinh', {
    ...NO_MEASURES,
    unit: 'cm',
    options: ['<', '=', '>'],
    answer: '<',
    ...fields,
  });

describe('DienTichHinhItem', () => {
  it.each([
    [{ ban_kinh: '0', duong_kinh: '10' }, 'đường kính 10 cm'],
    [{ ban_kinh: '2.5', duong_kinh: '0' }, 'bán kính 2,5 cm'],
  ])('labels the circle %j as %s', (measures, label) => {
    renderItem(DienTichHinhItem, area({ shape: 'hinh_tron', mode: 'dien_tich', ...measures }));
    // On one line or two, as the circle leaves room.
    expect(texts(screen.getByTestId('plane-figure')).join(' ')).toBe(label);
  });

  it('reads measures given as JSON numbers through their text', () => {
    renderItem(DienTichHinhItem, area({ shape: 'tam_giac', mode: 'dien_tich', day: 5, cao: 2.5 }));
    expect(texts(screen.getByTestId('plane-figure'))).toEqual(['cao 2,5 cm', 'đáy 5 cm']);
  });

  it.each([
    ['dien_tich', '20 cm²'],
    ['chu_vi', '20 cm'],
  ])('compares with a given value by %s and writes it %s', (quantity, shown) => {
    renderItem(
      DienTichHinhItem,
      area({
        shape: 'hinh_thang',
        mode: 'so_sanh',
        so_sanh_quantity: quantity,
        day_lon: '6',
        day_be: '4',
        cao: '3',
        gia_tri_b: '20',
      }),
    );
    expect(screen.getAllByTestId('plane-figure')).toHaveLength(1);
    expect(screen.getByTestId('given-value').textContent).toBe(shown);
    expect(choiceLabels()).toEqual(['<', '=', '>']);
  });

  it.each([null, '', '   '])(
    'draws figure B, a triangle when unnamed, for gia_tri_b %j',
    (given) => {
      renderItem(
        DienTichHinhItem,
        area({
          shape: 'tam_giac',
          mode: 'so_sanh',
          day: '4',
          cao: '3',
          gia_tri_b: given,
          day_b: '6',
          cao_b: '2',
        }),
      );
      const [, b] = screen.getAllByTestId('plane-figure');
      expect(texts(b!).join(' ')).toBe('cao 2 cm đáy 6 cm');
      expect(b!.getAttribute('width')).toBe('150');
    },
  );

  it('shows a value option with its unit, and an option that is no decimal as written', () => {
    renderItem(
      DienTichHinhItem,
      area({
        shape: 'tam_giac',
        mode: 'dien_tich',
        day: '5.2',
        cao: '3',
        options: ['7.80', 'năm', 1234.5],
        answer: '7.80',
      }),
    );
    expect(choiceLabels()).toEqual(['7,80 cm²', 'năm cm²', '1.234,5 cm²']);
  });
});

describe('each label beside its own line, clear of the others', () => {
  it.each([
    { shape: 'tam_giac', day: '6', cao: '4' },
    { shape: 'tam_giac', day: '8', cao: '5' },
    { shape: 'tam_giac', day: '6', cao: '3' },
    { shape: 'tam_giac', day: '3', cao: '6' },
    { shape: 'tam_giac', day: '12', cao: '4' },
    { shape: 'tam_giac', day: '10', cao: '2' },
    { shape: 'tam_giac', day: '3', cao: '12.5' },
    { shape: 'tam_giac', day: '2.5', cao: '1.25' },
    { shape: 'hinh_thang', day_lon: '6', day_be: '4', cao: '3' },
    { shape: 'hinh_thang', day_lon: '10', day_be: '6', cao: '4' },
    { shape: 'hinh_thang', day_lon: '12', day_be: '8', cao: '5' },
    { shape: 'hinh_thang', day_lon: '9', day_be: '2', cao: '4' },
    { shape: 'hinh_thang', day_lon: '4', day_be: '3', cao: '6' },
    { shape: 'hinh_thang', day_lon: '10', day_be: '6', cao: '2' },
    { shape: 'hinh_tron', ban_kinh: '5' },
    { shape: 'hinh_tron', ban_kinh: '12.5' },
    { shape: 'hinh_tron', ban_kinh: '0', duong_kinh: '10' },
  ])('the area figure %j', (measures) => {
    renderItem(DienTichHinhItem, area({ mode: 'dien_tich', ...measures, unit: 'cm' }));
    const figure = screen.getByTestId('plane-figure') as unknown as SVGSVGElement;
    expect(labelFaults(figure)).toEqual([]);
  });

  it.each([
    {
      shape: 'tam_giac',
      day: '10',
      cao: '4',
      shape_b: 'hinh_thang',
      day_lon_b: '5',
      day_be_b: '3',
      cao_b: '4',
    },
    { shape: 'tam_giac', day: '6', cao: '4', shape_b: 'tam_giac', day_b: '6', cao_b: '2' },
    { shape: 'hinh_tron', ban_kinh: '5', shape_b: 'hinh_tron', ban_kinh_b: '4' },
  ])('both small figures of a comparison %j', (measures) => {
    const item = area({ mode: 'so_sanh', so_sanh_quantity: 'dien_tich', ...measures });
    renderItem(DienTichHinhItem, item);
    const figures = screen.getAllByTestId('plane-figure') as unknown as SVGSVGElement[];
    expect(figures).toHaveLength(2);
    expect(figures.flatMap(labelFaults)).toEqual([]);
  });

  it.each([
    { shape: 'lap_phuong', canh: '3', dai: '3', rong: '3', cao: '3' },
    { shape: 'hop_chu_nhat', dai: '5', rong: '3', cao: '4' },
  ])('the solid %j', (measures) => {
    renderItem(
      TheTichDienTichKhoiItem,
      makeItem('the_tich_dien_tich_khoi', {
        unit: 'cm',
        mode: 'the_tich',
        options: ['24'],
        answer: '24',
        ...measures,
      }),
    );
    const figure = screen.getByTestId('measured-box').querySelector('svg')!;
    expect(labelFaults(figure)).toEqual([]);
  });
});

describe('DemKhoiDonViItem', () => {
  it.each([
    [6, 6, 6, '20', 108],
    [3, 2, 1, '34', 11],
  ])('draws a %i × %i × %i block with cells of %s', (a, b, c, cell, faces) => {
    renderItem(
      DemKhoiDonViItem,
      makeItem('dem_khoi_don_vi', { a, b, c, options: ['6'], answer: '6' }),
    );
    const block = screen.getByTestId('unit-cubes');
    expect(block.dataset.cell).toBe(cell);
    const drawn = [...block.querySelectorAll('path')].map(
      (p) => p.getAttribute('d')!.split('Z').length - 1,
    );
    expect(drawn.reduce((sum, n) => sum + n, 0)).toBe(faces);
  });
});

describe('TheTichDienTichKhoiItem', () => {
  const solid = (fields: ItemFields<'the_tich_dien_tich_khoi'>) =>
    makeItem('the_tich_dien_tich_khoi', {
      unit: 'cm',
      options: ['24', '26'],
      answer: '24',
      ...fields,
    });

  it('names a cube by its edge and writes value options with cm³', () => {
    renderItem(
      TheTichDienTichKhoiItem,
      solid({ shape: 'lap_phuong', mode: 'the_tich', canh: '3', dai: '3', rong: '3', cao: '3' }),
    );
    const box = screen.getByTestId('measured-box');
    expect(box.querySelector('span')?.textContent).toBe('Cạnh: 3 cm');
    expect(texts(box)).toEqual(['cạnh 3 cm']);
    expect(choiceLabels()).toEqual(['24 cm³', '26 cm³']);
  });

  it('writes the three measures of a cuboid and surface-area options with cm²', () => {
    renderItem(
      TheTichDienTichKhoiItem,
      solid({
        shape: 'hop_chu_nhat',
        mode: 'dien_tich_toan_phan',
        dai: '4',
        rong: '3',
        cao: '2.5',
        canh: '0',
      }),
    );
    const box = screen.getByTestId('measured-box');
    expect([...box.querySelectorAll('span')].map((s) => s.textContent)).toEqual([
      'Dài: 4 cm',
      'Rộng: 3 cm',
      'Cao: 2,5 cm',
    ]);
    expect(texts(box)).toEqual(['4 cm', '3 cm', '2,5 cm']);
    expect(choiceLabels()).toEqual(['24 cm²', '26 cm²']);
  });

  it('compares with a given value as a volume when no quantity is named', () => {
    renderItem(
      TheTichDienTichKhoiItem,
      solid({
        shape: 'lap_phuong',
        mode: 'so_sanh',
        canh: '2',
        dai: '2',
        rong: '2',
        cao: '2',
        gia_tri_b: '15',
        options: ['<', '>', '='],
        answer: '<',
      }),
    );
    expect(screen.getByTestId('given-value').textContent).toBe('15 cm³');
    expect(choiceLabels()).toEqual(['<', '>', '=']);
  });

  it('draws solid B at three quarters, a missing measure counting as 1', () => {
    const { container } = renderItem(
      TheTichDienTichKhoiItem,
      solid({
        shape: 'lap_phuong',
        mode: 'so_sanh',
        canh: '2',
        so_sanh_quantity: 'dien_tich_xung_quanh',
        shape_b: 'hop_chu_nhat',
        dai_b: '4',
        rong_b: '2',
        options: ['<', '>', '='],
        answer: '>',
      }),
    );
    const [, b] = screen.getAllByTestId('measured-box');
    expect([...b!.querySelectorAll('span')].map((s) => s.textContent)).toEqual([
      'Dài: 4 cm',
      'Rộng: 2 cm',
      'Cao: 1 cm',
    ]);
    expect(container.querySelector('[data-testid="given-value"]')).toBeNull();
  });
});

describe('HinhKhaiTrienItem', () => {
  it.each([
    ['lap_phuong', 6, 0],
    ['hop_chu_nhat', 6, 0],
    ['hinh_tru', 1, 2],
  ])('draws the %s net and the solids as pictures only', (net_shape, rects, circles) => {
    renderItem(
      HinhKhaiTrienItem,
      makeItem('hinh_khai_trien', {
        net_shape,
        options: ['khoi_lap_phuong', 'khoi_tru'],
        answer: 'khoi_tru',
      }),
    );
    const net = screen.getByTestId('net-figure');
    expect([net.querySelectorAll('rect').length, net.querySelectorAll('circle').length]).toEqual([
      rects,
      circles,
    ]);
    expect(choiceLabels()).toEqual(['', '']);
  });
});
