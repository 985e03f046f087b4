// temporary: CPU profile of the first frame (not committed)
import { chromium, chromiumPath, browserArgs, startServer, freePort, inPhoneContext } from './harness.mjs';
const server = await startServer(await freePort());
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs() });
const totals = {};
const runs = Number(process.argv[2] || 3);
for (let r = 0; r < runs; r++) {
  await inPhoneContext(browser, async (context) => {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.debug && Module.debug.firstFrameMs() !== null, null, { polling: 250, timeout: 60000 });
    const ff = await page.evaluate(() => Module.debug.firstFrameMs());
    const { profile } = await cdp.send('Profiler.stop');
    // self time per function, only samples before the first frame
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = {};
    let t = profile.startTime;
    const navStart = await page.evaluate(() => performance.timeOrigin * 1000);
    for (let i = 0; i < profile.samples.length; i++) {
      t += profile.timeDeltas[i];
      if ((t - profile.startTime) / 1000 > ff) break;
      const n = byId.get(profile.samples[i]);
      const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber})`;
      self[name] = (self[name] || 0) + (profile.timeDeltas[i + 1] || 0) / 1000;
    }
    for (const [k, v] of Object.entries(self)) totals[k] = (totals[k] || 0) + v / runs;
    console.log(`run ${r}: first frame ${ff.toFixed(0)} ms`);
  });
}
const top = Object.entries(totals).sort((a, b) => b[1] - a[1]).slice(0, 60);
for (const [k, v] of top) console.log(v.toFixed(1).padStart(8), k.slice(0, 150));
await browser.close();
server.process?.kill?.();
process.exit(0);
