import { chromium, chromiumPath, browserArgs, startServer, freePort, inPhoneContext } from './harness.mjs';
const server = await startServer(await freePort());
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
await inPhoneContext(browser, async (context) => {
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.debug && Module.debug.firstFrameMs() !== null, null, { polling: 50 });
  console.log('at first frame', await page.evaluate(() => (typeof HEAP8 !== 'undefined' ? HEAP8.length : (Module.HEAP8 ? Module.HEAP8.length : 'n/a'))));
  await page.waitForTimeout(3000);
  console.log('3 s later', await page.evaluate(() => (typeof HEAP8 !== 'undefined' ? HEAP8.length : (Module.HEAP8 ? Module.HEAP8.length : 'n/a'))));
});
await browser.close();
process.exit(0);
