// A catalog pack as a family names it: "g1" to "g5" are grades 1 to 5, and
// "common" holds what every grade shares. Any other value is shown as given.
export function packGradeName(grade: string): string {
  if (grade === 'common') return 'Nội dung chung';
  const number = /^g([1-5])$/.exec(grade)?.[1];
  return number === undefined ? grade : `Lớp ${number}`;
}
