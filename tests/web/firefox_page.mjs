// Debian's Firefox, headless, driven over WebDriver BiDi by Puppeteer,
// behind the part of Playwright's browser, context and page that the
// browser tests use: the same tests run in Chromium and in Firefox.
// What Firefox's driver cannot do (throttle the CPU, emulate a touch
// screen, turn scripts off for a page, tell whether a page installs), the
// tests that need it name and skip in Firefox; a download is the files the
// page offers.
import puppeteer from "puppeteer-core";

export async function launchFirefox() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: true,
  });
  return {
    async newContext(options = {}) {
      return new Context(await browser.createBrowserContext(), options);
    },
    close: () => browser.close(),
  };
}

class Context {
  constructor(context, options) {
    this.context = context;
    this.options = options;
    this.scripts = [];
  }

  close() {
    return this.context.close();
  }

  async addInitScript(script) {
    this.scripts.push(script);
  }

  async newPage() {
    const page = await this.context.newPage();
    const { viewport = { width: 1280, height: 720 }, deviceScaleFactor = 1 } = this.options;
    await page.setViewport({ ...viewport, deviceScaleFactor });
    for (const script of this.scripts) await page.evaluateOnNewDocument(script);
    return new Page(page, this);
  }
}

// Elements found by a CSS selector or by their role and accessible name,
// looked up afresh at each use, as Playwright's locators are.
class Locator {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  async count() {
    return (await this.page.$$(this.selector)).length;
  }

  async first() {
    const element = await this.page.$(this.selector);
    if (!element) throw new Error(`no element ${this.selector}`);
    return element;
  }

  async boundingBox() {
    return (await this.first()).boundingBox();
  }

  async inputValue() {
    return (await this.first()).evaluate((element) => element.value);
  }

  async isDisabled() {
    return (await this.first()).evaluate((element) => element.disabled);
  }

  async getAttribute(name) {
    return (await this.first()).evaluate((element, attribute) => element.getAttribute(attribute), name);
  }

  async allTextContents() {
    const texts = [];
    for (const element of await this.page.$$(this.selector)) texts.push(await element.evaluate((e) => e.textContent));
    return texts;
  }
}

// A key, or keys joined by "+" as Playwright names them ("Control+End"):
// the modifiers held while the last is pressed.
async function pressKeys(keyboard, keys) {
  const parts = keys.split("+");
  const key = parts.pop();
  for (const modifier of parts) await keyboard.down(modifier);
  await keyboard.press(key);
  for (const modifier of parts.reverse()) await keyboard.up(modifier);
}

class Page {
  constructor(page, context) {
    this.page = page;
    this.owner = context;
    this.mouse = page.mouse;
    this.keyboard = {
      press: (keys) => pressKeys(page.keyboard, keys),
      type: (text) => page.keyboard.type(text),
      // As a phone's keyboard or dictation puts text in: an insertion with
      // no key events.
      insertText: (text) => page.evaluate((inserted) => { document.execCommand("insertText", false, inserted); }, text),
    };
    this.clock = {
      // The page's clock stands at `date`: new Date() and Date.now() give it.
      setFixedTime: (date) => page.evaluate((fixed) => {
        const RealDate = Date;
        globalThis.Date = class extends RealDate {
          constructor(...parts) {
            if (parts.length) super(...parts);
            else super(fixed);
          }
          static now() { return fixed; }
        };
      }, date.getTime()),
    };
  }

  context() {
    return this.owner;
  }

  on(event, listener) {
    if (event !== "request" && event !== "pageerror") throw new Error(`Firefox's driver gives no "${event}" events`);
    this.page.on(event, listener);
  }

  async goto(address) {
    await this.page.goto(address);
  }

  async reload() {
    await this.page.reload();
  }

  url() {
    return this.page.url();
  }

  title() {
    return this.page.title();
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  $eval(selector, fn, arg) {
    return this.page.$eval(selector, fn, arg);
  }

  $$eval(selector, fn, arg) {
    return this.page.$$eval(selector, fn, arg);
  }

  waitForSelector(selector) {
    return this.page.waitForSelector(selector, { visible: true });
  }

  waitForFunction(fn, arg) {
    return this.page.waitForFunction(fn, {}, arg);
  }

  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  locator(selector) {
    return new Locator(this.page, selector);
  }

  // The elements of a role whose accessible name is `name`, as the
  // browser's accessibility tree has them (where an image's role is
  // "image", which Playwright calls "img").
  getByRole(role, { name } = {}) {
    const named = name === undefined ? "" : `[name=${JSON.stringify(name)}]`;
    return new Locator(this.page, `::-p-aria([role="${role === "img" ? "image" : role}"]${named})`);
  }

  async click(selector, { clickCount = 1 } = {}) {
    await this.page.click(selector, { count: clickCount });
  }

  async focus(selector) {
    await this.page.focus(selector);
  }

  // Playwright's fill: the field's text selected and replaced by `text` as
  // an insertion, or deleted.
  async fill(selector, text) {
    await this.page.focus(selector);
    await this.page.$eval(selector, (input) => input.select());
    if (text) await this.keyboard.insertText(text);
    else await this.page.keyboard.press("Delete");
  }

  textContent(selector) {
    return this.page.$eval(selector, (element) => element.textContent);
  }

  inputValue(selector) {
    return this.locator(selector).inputValue();
  }

  isChecked(selector) {
    return this.page.$eval(selector, (element) => element.checked);
  }

  async isVisible(selector) {
    const element = await this.page.$(selector);
    return !!element && (await element.isVisible());
  }

  async selectOption(selector, value) {
    await this.page.select(selector, value);
  }

  async pdf(options) {
    return Buffer.from(await this.page.pdf(options));
  }
}
