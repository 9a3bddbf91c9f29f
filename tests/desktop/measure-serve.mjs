// Browser-transport half of measure-startup.sh.
import { readFileSync } from 'node:fs';
import { startHost } from '../e2e/drivers/host.mjs';

const started = Date.now();
const host = await startHost();
const listening = Date.now() - started;
const { page } = await host.openPage();
await page.waitForSelector('#root > *');
const paint = await page.evaluate(
  () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? -1,
);
await new Promise((resolve) => setTimeout(resolve, 2000)); // idle
const rss = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${host.pid}/status`, 'utf8'))[1]);
console.log(
  `browser transport: start to listening ${listening} ms; navigation to first contentful paint ${Math.round(paint)} ms; host RSS at idle ${Math.round(rss / 1024)} MiB`,
);
await host.stop();
