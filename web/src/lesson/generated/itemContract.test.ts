// @vitest-environment node
import { currentItemContract } from '../../../scripts/itemContract';

it('is what the host schema gives: npm run contract:items writes it', async () => {
  await expect(await currentItemContract()).toMatchFileSnapshot('./itemContract.ts');
});
