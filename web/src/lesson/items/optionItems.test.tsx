import { fireEvent, screen } from '@testing-library/react';
import { choiceButtons, expectWrongThenRight } from '../testing/choiceTests';
import {
  makeItem,
  renderItem,
  setUpItemTests,
  type DocumentFields,
} from '../testing/lessonTestKit';
import type { AnswerValue, ItemType } from '../types';
import { ItemRenderer } from './ItemRenderer';
import { undrawableParts } from './testing/drawable';

vi.mock('../../bridge');
vi.mock('../audio');

setUpItemTests();

// One valid item of each type whose options are tapped, in the canonical form,
// with a wrong option to tap first.
const SAMPLES: [ItemType, DocumentFields, AnswerValue][] = [
  [
    'duong_tron_nhan',
    {
      center_label: 'O',
      diameter_points: ['A', 'B'],
      radius_point: 'M',
      options: ['OA', 'OM', 'AB'],
      answer: 'AB',
    },
    'OM',
  ],
  [
    'goc',
    {
      vertex_label: 'O',
      ray_labels: ['A', 'B'],
      angle_deg: 120,
      options: ['Góc nhọn', 'Góc tù', 'Góc bẹt'],
      answer: 'Góc tù',
    },
    'Góc bẹt',
  ],
  ['tap_goc', { options: [60, 90, 135], answer: 135 }, 90],
  [
    'quan_he_duong_thang',
    { relation: 'song_song', options: ['Vuông góc', 'Song song', 'Cắt nhau'], answer: 'Song song' },
    'Cắt nhau',
  ],
  [
    'suy_luan_duong_thang',
    {
      given_a_b: 'vuong_goc',
      given_b_c: 'vuong_goc',
      options: ['Vuông góc', 'Song song'],
      answer: 'Song song',
    },
    'Vuông góc',
  ],
  [
    'so_sanh_hinh',
    {
      shape_a: 'vuong',
      shape_b: 'hinh_thoi',
      property: 'canh_bang_nhau',
      options: ['Giống nhau', 'Khác nhau'],
      answer: 'Giống nhau',
    },
    'Khác nhau',
  ],
  ['hinh_luoi', { rows: 3, cols: 4, mode: 'perimeter', options: [12, 14, 7], answer: 14 }, 12],
  [
    'da_giac_canh',
    { shape: 'tam_giac', side_lengths: [3, 4, 5], unit: 'cm', options: [12, 11, 60], answer: 12 },
    60,
  ],
  [
    'dien_tich_hinh',
    {
      shape: 'tam_giac',
      mode: 'dien_tich',
      day: '6',
      cao: '4',
      day_lon: '0',
      day_be: '0',
      ban_kinh: '0',
      duong_kinh: '0',
      unit: 'cm',
      options: ['12', '24', '10'],
      answer: '12',
    },
    '24',
  ],
  ['dem_khoi_don_vi', { a: 3, b: 2, c: 1, options: ['6', '5', '8'], answer: '6' }, '5'],
  [
    'the_tich_dien_tich_khoi',
    {
      shape: 'hop_chu_nhat',
      mode: 'the_tich',
      dai: '4',
      rong: '3',
      cao: '2',
      canh: '0',
      unit: 'cm',
      options: ['24', '26', '9'],
      answer: '24',
    },
    '9',
  ],
  [
    'hinh_khai_trien',
    {
      net_shape: 'hinh_tru',
      options: ['khoi_lap_phuong', 'khoi_tru', 'khoi_hop_chu_nhat'],
      answer: 'khoi_tru',
    },
    'khoi_lap_phuong',
  ],
  [
    'phan_so',
    {
      shape: 'circle',
      total_parts: 4,
      shaded_parts: 1,
      options: ['1/4', '1/3', '3/4'],
      answer: '1/4',
    },
    '3/4',
  ],
  [
    'bien_doi_phan_so',
    { mode: 'rut_gon', a: '4/12', options: ['1/3', '2/6', '1/4'], answer: '1/3' },
    '2/6',
  ],
  [
    'phep_tinh_phan_so',
    { op: '+', a: '1/4', b: '2/4', options: ['3/4', '3/8', '1/2'], answer: '3/4' },
    '3/8',
  ],
  [
    'so_thap_phan',
    {
      mode: 'round',
      a: '7.85',
      round_to: 'phan_muoi',
      options: ['7.9', '7.8', '7.90'],
      answer: '7.9',
    },
    '7.90',
  ],
  [
    'phep_tinh_thap_phan',
    { op: '+', a: '1.5', b: '2.25', options: ['3.75', '3.7', '4.75'], answer: '3.75' },
    '3.7',
  ],
  ['tim_x', { op: ':', a: 48, b: 6, c: 8, unknown_slot: 'b', options: [6, 8, 7], answer: 6 }, 8],
  ['bieu_thuc', { expression: '1200 + 3500 x 2', options: [8200, 9400, 8000], answer: 8200 }, 9400],
  ['ti_so', { a: 6, b: 8, options: ['3:4', '4:3', '6:8'], answer: '3:4' }, '6:8'],
  ['ti_so_phan_tram', { a: 1, b: 8, options: ['12.5%', '8%', '80%'], answer: '12.5%' }, '8%'],
  ['gia_tri_phan_tram', { percent: 25, n: 18, options: ['4.5', '4', '45'], answer: '4.5' }, '45'],
  [
    'tim_hai_so_tu_ti_so',
    {
      quan_he: 'hieu',
      gia_tri: 12,
      ti_so_a: 5,
      ti_so_b: 2,
      hoi: 'so_lon',
      label_a: 'Số lớn',
      label_b: 'Số bé',
      options: ['20', '8', '12'],
      answer: '20',
    },
    '8',
  ],
];

const choice = (value: AnswerValue) =>
  choiceButtons().find((b) => b.dataset.value === String(value));

describe('items whose options are tapped', () => {
  it.each(SAMPLES)(
    '%s: a wrong tap, then the right one, reports false once 900 ms later; later taps are ignored',
    (type, fields, wrong) => {
      const onSolved = vi.fn();
      const { container } = renderItem(ItemRenderer, makeItem(type, fields), onSolved);
      expect(undrawableParts(container)).toEqual([]);
      expectWrongThenRight(onSolved, wrong, fields.answer!);
    },
  );

  it.each(SAMPLES)('%s: offers the answer when the options lack it', (type, fields) => {
    renderItem(ItemRenderer, makeItem(type, { ...fields, options: undefined }));
    expect(choice(fields.answer!)).toBeTruthy();
  });

  it.each(SAMPLES)('%s: without an answer, offers the way on instead', (type, fields) => {
    const onSolved = vi.fn();
    renderItem(ItemRenderer, makeItem(type, { ...fields, answer: undefined }), onSolved);
    expect(screen.getByText(/thiếu đáp án/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Bỏ qua →' }));
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
  });
});

// Documents saved without validation: measures, counts and totals that are
// zero, missing or unreadable leave their figure out.
const UNREADABLE: [ItemType, DocumentFields][] = [
  ['goc', { vertex_label: 'O', ray_labels: ['A'], angle_deg: 'tù', options: ['x'], answer: 'x' }],
  ['tap_goc', { options: ['nhọn', 0, -40, 90], answer: 90 }],
  ['duong_tron_nhan', { center_label: 7, diameter_points: 'AB', options: ['x'], answer: 'x' }],
  ['quan_he_duong_thang', { relation: null, options: ['x'], answer: 'x' }],
  ['hinh_luoi', { rows: 0, cols: 'bốn', mode: 'area', options: [1], answer: 1 }],
  [
    'da_giac_canh',
    { shape: 'tam_giac', side_lengths: [0, 4, 5], unit: 'cm', options: [9], answer: 9 },
  ],
  [
    'da_giac_canh',
    { shape: 'chu_nhat', side_lengths: ['6', 2], unit: 'cm', options: [9], answer: 9 },
  ],
  [
    'dien_tich_hinh',
    {
      shape: 'tam_giac',
      mode: 'dien_tich',
      day: 'năm',
      cao: '0',
      unit: 'cm',
      options: ['năm', 5],
      answer: 5,
    },
  ],
  [
    'dien_tich_hinh',
    {
      shape: 'hinh_tron',
      mode: 'so_sanh',
      ban_kinh: '0',
      duong_kinh: '',
      gia_tri_b: '  ',
      shape_b: 'hinh_thang',
      options: ['<', '>'],
      answer: '<',
    },
  ],
  ['dem_khoi_don_vi', { a: 0, b: 2.5, c: 'ba', options: ['6'], answer: '6' }],
  [
    'the_tich_dien_tich_khoi',
    {
      shape: 'hop_chu_nhat',
      mode: 'the_tich',
      dai: '0',
      rong: 'ba',
      unit: 'cm',
      options: ['24'],
      answer: '24',
    },
  ],
  ['hinh_khai_trien', { net_shape: 'hinh_cau', options: ['khoi_cau'], answer: 'khoi_cau' }],
  [
    'phan_so',
    { shape: 'circle', total_parts: 0, shaded_parts: 'một', options: ['1/4'], answer: '1/4' },
  ],
  ['phan_so', { shape: 'bar', total_parts: 'bốn', options: ['1/4'], answer: '1/4' }],
  ['phep_tinh_phan_so', { op: '+', a: 3, b: null, options: [0.5], answer: 0.5 }],
  ['so_thap_phan', { mode: 'compare', a: 'ba phẩy năm', options: ['4,5'], answer: '4,5' }],
  [
    'tim_x',
    { op: ':', a: 'bốn', b: null, c: Number.NaN, unknown_slot: 'b', options: ['sáu'], answer: 6 },
  ],
  ['gia_tri_phan_tram', { percent: null, n: 'abc', options: ['bốn rưỡi'], answer: '4.5' }],
  [
    'tim_hai_so_tu_ti_so',
    {
      quan_he: 'tong',
      gia_tri: 'x',
      ti_so_a: 0,
      ti_so_b: 150,
      options: ['hai mươi'],
      answer: '20',
    },
  ],
];

describe('unvalidated documents', () => {
  it.each(UNREADABLE)('%s %j draws nothing a browser cannot draw', (type, fields) => {
    const { container } = renderItem(ItemRenderer, makeItem(type, fields));
    expect(undrawableParts(container)).toEqual([]);
  });
});
