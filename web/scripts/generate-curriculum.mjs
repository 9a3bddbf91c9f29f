// Run by hand to regenerate src/content/curriculum.data.json from the course
// description (a Markdown document outside the repository):
//   node scripts/generate-curriculum.mjs /path/to/course.md
//   npx prettier --write src/content/curriculum.data.json
// The build and the tests never run it; they use the committed data file.
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const source = process.argv[2];
if (!source) throw new Error('usage: node scripts/generate-curriculum.mjs COURSE.md');
const markdown = readFileSync(source, 'utf8');
const target = fileURLToPath(new URL('../src/content/curriculum.data.json', import.meta.url));

// Learning objectives quoted in the description; the others are derived from the title.
const QUOTED_OBJECTIVES = {
  1.1: ['Nhận biết và đếm được số lượng 1, 2, 3', 'Đọc, viết được các số 1, 2, 3'],
  1.8: ['Ôn tập, vận dụng kỹ năng đếm, so sánh, tách-gộp số trong phạm vi 10 đã học ở Chủ đề 1'],
  'g2-1.6': ['Vận dụng tổng hợp các kiến thức đã ôn tập ở chủ đề 1'],
};

const topicRow = /^\| ([1-5]) \| (\d+) \| "([^"]+)" \| "([^"]+)" \| (\d+) \|$/;
const lessonLine = /^- Grade ([1-5]), topic (\d+): (.*)\.$/;
const lessonPair = /"([^"]+)" "([^"]+)"/g;

const grades = { 1: [], 2: [], 3: [], 4: [], 5: [] };
const lessonsOf = new Map();
for (const line of markdown.split('\n')) {
  const lessons = lessonLine.exec(line);
  if (lessons) {
    lessonsOf.set(`${lessons[1]}/${lessons[2]}`, [...lessons[3].matchAll(lessonPair)]);
    continue;
  }
  const topic = topicRow.exec(line);
  if (topic) {
    const [, grade, number, title, strand, count] = topic;
    grades[grade].push({ grade, number: Number(number), title, strand, count: Number(count) });
  }
}

const curriculum = {};
for (const [grade, topics] of Object.entries(grades)) {
  let previous = null;
  curriculum[grade] = topics.map((t) => {
    const pairs = lessonsOf.get(`${grade}/${t.number}`) ?? [];
    if (pairs.length !== t.count) throw new Error(`grade ${grade} topic ${t.number}: lesson count`);
    const lessons = pairs.map(([, id, title]) => {
      const lesson = {
        id,
        ten_bai: title,
        muc_tieu: QUOTED_OBJECTIVES[id] ?? [`Nắm được và vận dụng: ${title}`],
        bai_tien_quyet: previous,
        diem_dat_toi_thieu: 0.8,
      };
      previous = id;
      return lesson;
    });
    return { chu_de: t.number, ten_chu_de: t.title, mach_kien_thuc: t.strand, lessons };
  });
}

writeFileSync(target, JSON.stringify(curriculum, null, 2) + '\n');
console.log(`wrote ${target}`);
